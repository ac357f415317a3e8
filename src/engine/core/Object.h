#pragma once
// Liveness-tested references. Every scene object and component owns a life token; a Ref holds a
// weak view of it, so a destroyed target reads as absent instead of dangling.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

/// Thrown when code dereferences a Ref whose target is gone; the engine catches it at the hook
/// boundary, logs it and carries on with the other behaviours.
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Base of everything a Ref can point at.
class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  std::weak_ptr<const void> lifeToken() const { return life_; }

 private:
  std::shared_ptr<const char> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = p->lifeToken();
  }
  Ref(T& p) : Ref(&p) {}
  template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  Ref(const Ref<U>& o) : ptr_(o.get()) {
    if (ptr_) life_ = o.lifeToken();
  }

  /// The liveness test: false once the target is destroyed, or when never set.
  explicit operator bool() const { return ptr_ != nullptr && !life_.expired(); }
  bool alive() const { return static_cast<bool>(*this); }
  /// The target, or nullptr when it is gone.
  T* get() const { return *this ? ptr_ : nullptr; }
  T* operator->() const { return &deref(); }
  T& operator*() const { return deref(); }
  void reset() { *this = Ref(); }
  std::weak_ptr<const void> lifeToken() const { return life_; }

  /// A dead reference equals an empty one, as the liveness test says.
  template <class U>
  bool operator==(const Ref<U>& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return !*this; }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T& deref() const {
    if (!*this) throw MissingReferenceError("reference to a destroyed or unset object");
    return *ptr_;
  }
  T* ptr_ = nullptr;
  std::weak_ptr<const void> life_;
};

/// Liveness test for raw pointers obtained this frame and for refs alike.
template <class T>
bool IsAlive(const Ref<T>& r) { return static_cast<bool>(r); }

}  // namespace engine
