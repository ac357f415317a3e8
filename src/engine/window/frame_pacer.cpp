#include "engine/window/frame_pacer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <thread>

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
  // Deadlines advance by whole periods, so late wake-ups do not add up; a frame that ran past its
  // deadline (a slow frame, a load, a breakpoint) starts the count over from now instead of being
  // made up with a burst of unpaced frames.
  if (next_ == Clock::time_point{}) next_ = now;
  next_ = std::max(next_ + period_, now);
  return next_ - now;
}

FramePacer::Clock::duration FramePacer::AfterSwap() {
  Clock::duration wait = Due(Clock::now());
  if (wait > Clock::duration{}) std::this_thread::sleep_for(wait);
  return wait;
}

double DisplayHz(void* window) {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window));
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

}  // namespace engine::window
