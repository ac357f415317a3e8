/*
 * Steps the world in fixed frames; a refused feed leaves frames_ unchanged.
 */
#include "engine/loop/RunLoop.h"

namespace engine {

void RunLoop::run(World& world) noexcept {
  while (!done(world)) {
    if (!feed(world, kFixedFrame)) break;
    world.frame(kFixedFrame);
    ++frames_;
  }
}

}  // namespace engine
