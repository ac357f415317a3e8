#pragma once
// The run loop, the same for headless and window runs: before each frame the input scripts and
// bots feed the world, then the frame, then the stop conditions. A window adds its part around
// each frame (events before; GUI drawing, screenshot, present and pacing after) as a FrameHost;
// it draws the scene as a service of the world, at the frame's render step.
#include <chrono>
#include <concepts>
#include <functional>

#include "engine/core/World.h"

namespace engine {

/// What a window adds around each frame. A host is a template parameter, not a virtual base:
/// in a browser endFrame hands the frame back to the page and returns at its next animation
/// frame, and the browser build can suspend the program only through direct, noexcept calls.
template <class H>
concept FrameHost = requires(H& host, World& world, double& delta, double frameWorkMs, bool last) {
  /// Before the frame: platform events and input; sets the frame's delta. False ends the run
  /// (the window closed) before the frame.
  { host.beginFrame(world, delta) } -> std::convertible_to<bool>;
  /// After the frame, which took `frameWorkMs`; `last` when the run ends with it.
  { host.endFrame(world, frameWorkMs, last) } noexcept;
};

class RunLoop {
 public:
  /// A headless run's frame: fixed, so runs with one seed repeat exactly.
  static constexpr double kFixedFrame = 1.0 / 60.0;

  /// Before each frame, with the unscaled time that frame will reach (input scripts feed here);
  /// false ends the run before that frame.
  std::function<bool(double unscaledNow)> beforeFrame;
  /// Frames to run; negative runs until the world asks to quit or the host ends the run.
  long long frameLimit = -1;

  /// Runs kFixedFrame frames until a stop condition holds (checked before each frame: the frame
  /// limit, the world's quit request, a beforeFrame that says stop).
  void run(World& world) noexcept;
  /// The same with a host around each frame, which sets the frames' length.
  template <FrameHost Host>
  void run(World& world, Host& host) noexcept;
  /// Frames run so far (readable while running).
  long long frames() const { return frames_; }

 private:
  bool done(const World& world) const { return (frameLimit >= 0 && frames_ >= frameLimit) || world.app.quit; }
  bool feed(World& world, double delta) { return !beforeFrame || beforeFrame(world.time.unscaledTime + delta); }

  long long frames_ = 0;
};

template <FrameHost Host>
void RunLoop::run(World& world, Host& host) noexcept {
  using Clock = std::chrono::steady_clock;
  while (!done(world)) {
    double delta = kFixedFrame;
    if (!host.beginFrame(world, delta)) break;
    if (!feed(world, delta)) break;
    auto start = Clock::now();
    world.frame(delta);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ++frames_;
    host.endFrame(world, ms, done(world));
  }
}

}  // namespace engine
