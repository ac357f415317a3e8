/*
 * Stops game time when the app goes to the background and puts the held scale back when it
 * returns.
 */
#include "engine/app/Lifecycle.h"

namespace engine {

void Lifecycle::EnterBackground(World& world) {
  AppRequests& app = world.app;
  // A repeated call would store the 0 set below as the scale to return to, and count one absence
  // twice.
  if (app.inBackground) return;
  app.heldTimeScale = world.time.timeScale;
  world.time.timeScale = 0;
  app.inBackground = true;
  ++app.backgrounds;
  world.log.write("APP: in the background; game time stands still");
}

void Lifecycle::EnterForeground(World& world) {
  AppRequests& app = world.app;
  if (!app.inBackground) return;
  app.inBackground = false;
  world.time.timeScale = app.heldTimeScale;
  world.log.write("APP: back in the foreground");
}

int Lifecycle::backgrounds() { return World::require().app.backgrounds; }

}  // namespace engine
