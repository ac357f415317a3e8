#include "engine/loop/RunLoop.h"

#include <chrono>

#include "engine/core/World.h"

namespace engine {

void RunLoop::run(World& world, FrameHost* host) noexcept {
  using Clock = std::chrono::steady_clock;
  auto done = [&] { return (frameLimit >= 0 && frames_ >= frameLimit) || world.app.quit; };
  while (!done()) {
    double delta = kFixedFrame;
    if (host && !host->beginFrame(world, delta)) break;
    if (beforeFrame && !beforeFrame(world.time.unscaledTime + delta)) break;
    if (!host) {
      world.frame(delta);
      ++frames_;
      continue;
    }
    auto start = Clock::now();
    world.frame(delta);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ++frames_;
    host->endFrame(world, ms, done());
  }
}

}  // namespace engine
