#pragma once
// The app going to the background and coming back, whatever told the platform layer so (SDL's
// SDL_APP_* events on a phone, a hidden browser tab). Away, game time stands still and the saved
// settings are on disk; back, time runs at the scale it had, or at the one the game set while away
// (a level that paused itself on the way out stays paused, its pause panel showing).
#include "engine/core/World.h"

namespace engine {

struct Lifecycle {
  /// Both are idempotent: a second call before the other does nothing.
  static void EnterBackground(World& world);
  static void EnterForeground(World& world);
  /// World::app.backgrounds of the current world: behaviours compare it with a count they saw.
  static int backgrounds();
};

}  // namespace engine
