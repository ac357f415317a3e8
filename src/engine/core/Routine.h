#pragma once
// Waiting routines as C++20 coroutines. A behaviour writes
//   Routine setDestrying(float t) { co_await WaitForSeconds(t); OnDestroyed(); }
// and starts it with StartCoroutine(setDestrying(t)). The engine owns the frame; deactivating the
// behaviour's object destroys it, which is how waits are cancelled.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

namespace engine {

/// Coroutine frames come from free lists kept per size: a pooled shot starts its lifetime routine
/// on every spawn, and a recycled frame costs no heap allocation.
void* allocateRoutineFrame(std::size_t size);
void freeRoutineFrame(void* frame, std::size_t size) noexcept;

/// Wait in game time (stops while the time scale is 0).
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
};
/// Wait in real (unscaled) time.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
};
/// Resume at the next frame's routine step.
struct WaitForNextFrame {};

class Routine {
 public:
  enum class WaitKind { None, GameTime, RealTime, NextFrame };

  struct promise_type {
    WaitKind kind = WaitKind::None;
    double until = 0;         ///< game or real time at which to resume
    long long afterFrame = 0; ///< for NextFrame: resume once the frame count is past this
    std::exception_ptr error;

    static void* operator new(std::size_t size) { return allocateRoutineFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { freeRoutineFrame(frame, size); }

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(WaitForNextFrame);
    std::suspend_always await_transform(std::nullptr_t) { return await_transform(WaitForNextFrame{}); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { destroy(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  Handle handle() const { return h_; }

 private:
  void destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

}  // namespace engine
