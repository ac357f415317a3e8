/*
 * Holds the game at time scale 0 while a reason bit is set, and remembers the scale to return to.
 */
#include "engine/app/AppPause.h"

#include "engine/core/World.h"

namespace engine {

void AppPause::set(World& world, Reason reason, bool on) {
  const bool was = held();
  reasons_ = on ? (reasons_ | reason) : (reasons_ & ~static_cast<unsigned>(reason));
  float& scale = world.time.timeScale;
  // Only the first reason saves the scale; a second would save the 0 set here.
  if (!was && held()) {
    resumeScale_ = scale;
    scale = 0;
  } else if (was && !held() && scale == 0) {
    // A scale that is no longer 0 was set by the game during the hold, so it stays.
    scale = resumeScale_;
  }
}

void AppPause::apply(World& world) {
  if (!held()) return;
  float& scale = world.time.timeScale;
  if (scale != 0) {
    resumeScale_ = scale;
    scale = 0;
  }
}

}  // namespace engine
