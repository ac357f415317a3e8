// Paces presented frames to the display's rate. Where the driver takes vsync, the swap itself
// blocks and the pacer only watches; where it refuses vsync, or takes it and then presents faster
// than the display anyway (Xvfb, some phones), the pacer sleeps until the next frame is due.
#pragma once

#include <chrono>

namespace engine::window {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  /// `hz` is the display's refresh rate (0 or absurd: 60); `vsyncTaken` whether the driver
  /// accepted a swap interval. A disabled pacer never waits (`--unpaced`).
  FramePacer(double hz, bool vsyncTaken, bool enabled = true);

  /// Call once a frame, right after the swap and before the next frame reads input: sleeps until
  /// the next frame is due when pacing falls to us. Returns the time it slept.
  Clock::duration AfterSwap();

  /// The pacing decision for a frame that ended at `now`: how long to sleep (zero or more).
  /// AfterSwap is this plus the sleep; tests drive it with a made-up clock.
  Clock::duration Due(Clock::time_point now);

  /// Sleeps until `deadline` on the pacer's clock, without polling.
  static void SleepUntil(Clock::time_point deadline);

  bool Sleeping() const { return sleeping_; }
  Clock::duration Period() const { return period_; }

 private:
  Clock::duration period_;
  bool enabled_;
  bool sleeping_;             // pacing by sleep rather than by the swap
  Clock::time_point next_{};  // when the next frame is due (sleeping)
  Clock::time_point last_{};  // end of the previous frame (watching the swap)
  int watched_ = 0;
  Clock::duration watchedTotal_{};
};

/// The refresh rate of the display showing `window` (an SDL_Window*), or 0 when SDL cannot tell.
double DisplayHz(void* window);

}  // namespace engine::window
