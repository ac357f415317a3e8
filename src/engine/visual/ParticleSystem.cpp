/*
 * Tracks an effect's playing state: Play restarts the clock and raises the count even mid-play,
 * while enabling leaves a running effect alone.
 */
#include "engine/visual/ParticleSystem.h"

#include "engine/core/World.h"

namespace engine {

void ParticleSystem::Play() {
  playing_ = true;
  ++playCount_;
  World* w = World::current();
  playStarted_ = w ? w->time.time : 0;
}
void ParticleSystem::Stop() { playing_ = false; }
void ParticleSystem::onEngineEnable() {
  if (playOnAwake && !playing_) Play();
}

}  // namespace engine
