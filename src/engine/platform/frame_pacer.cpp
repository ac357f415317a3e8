#include "engine/platform/frame_pacer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <thread>

#ifdef __linux__
#include <cerrno>
#include <ctime>
#endif

namespace engine::window {

namespace {
// Frames watched before deciding that an accepted vsync does not really block.
constexpr int kWatchFrames = 30;
}  // namespace

FramePacer::FramePacer(double hz, bool vsyncTaken, bool enabled) : enabled_(enabled), sleeping_(!vsyncTaken) {
  if (!(hz >= 20 && hz <= 500)) hz = 60;
  period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
}

FramePacer::Clock::duration FramePacer::Due(Clock::time_point now) {
  if (!enabled_) return {};
  if (!sleeping_) {
    // The swap should hold frames to the display's period; a mean well under it means the driver
    // accepted vsync and ignores it.
    if (last_ != Clock::time_point{} && watched_ < kWatchFrames) {
      watchedTotal_ += now - last_;
      if (++watched_ == kWatchFrames && watchedTotal_ < period_ * kWatchFrames * 7 / 10) sleeping_ = true;
    }
    last_ = now;
    if (!sleeping_) return {};
  }
  // Deadlines sit on a grid of whole periods, so late wake-ups do not add up and the rate does not
  // drift. A frame that ends late starts the next one at once, due at the next slot of the grid:
  // a few slow frames among quick ones do not lower the rate. Slots already past are skipped, as a
  // display skips a refresh, so a stall (a load, a breakpoint) is never made up with a burst.
  if (next_ == Clock::time_point{}) next_ = now;
  next_ += period_;
  if (now - next_ >= period_) next_ += (now - next_) / period_ * period_;
  return std::max(next_ - now, Clock::duration{});
}

FramePacer::Clock::duration FramePacer::AfterSwap() {
  const Clock::time_point now = Clock::now();
  const Clock::duration wait = Due(now);
  if (wait > Clock::duration{}) SleepUntil(now + wait);
  return wait;
}

void FramePacer::SleepUntil(Clock::time_point deadline) {
#ifdef __linux__
  // To the absolute deadline: time lost to preemption between reading the clock and going to sleep
  // is not added to the frame. steady_clock is CLOCK_MONOTONIC here.
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count();
  timespec at{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
#else
  std::this_thread::sleep_until(deadline);
#endif
}

double DisplayHz(void* window) {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window));
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

}  // namespace engine::window
