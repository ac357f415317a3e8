// CPU particles for one emitter. The engine's particle system component keeps only its playing
// state; the window layer simulates what it would show. The random draws here come from the
// emitter's own generator, never the game's, so drawing particles cannot change the simulation.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/gfx/draw_list.h"

namespace engine::window {

struct EmitterParams {
  float duration = 1;       // seconds of emission after Play (unless looping)
  bool loop = false;
  float emissionRate = 30;  // particles per second while emitting
  int burst = 0;            // particles at each Play
  float startLifetime = 1;
  float startSpeed = 5;
  float startSize = 1;
  float endSize = 2;
  Color startColor{1, 0.7f, 0.3f, 1};
  Color endColor{0.3f, 0.3f, 0.3f, 0};
  float gravity = 0;        // downward acceleration
  bool cone = false;        // cone along the emitter's forward axis, else a sphere
};

class ParticleEmitterSim {
 public:
  static constexpr size_t kMaxParticles = 800;

  explicit ParticleEmitterSim(uint32_t seed = 1) : rng_(seed ? seed : 1) {}

  // Advances by `dt` seconds of game time. `playCount` grows by one at every Play (a burst);
  // emission runs while playing and, unless looping, until `duration` after `playStartedAt`.
  void Step(const EmitterParams& p, bool playing, int playCount, double playStartedAt, double now, Vector3 position,
            Vector3 forward, float dt);

  // Young, bright particles glow (additive); darker, older ones (smoke) blend over the scene.
  void AppendTo(const EmitterParams& p, ParticleBatch& alpha, ParticleBatch& additive) const;

  size_t Count() const { return particles_.size(); }
  // Takes a play count as already seen (no burst for it).
  void SyncPlayCount(int playCount) { lastPlayCount_ = playCount; }
  void ClearParticles() { particles_.clear(); }

 private:
  struct P {
    Vector3 position, velocity;
    float age, life, rotation, spin;
  };
  float Random01();
  Vector3 RandomDirection(bool cone, Vector3 forward);
  void Emit(const EmitterParams& p, Vector3 position, Vector3 forward, int n);

  std::vector<P> particles_;
  float carry_ = 0;
  int lastPlayCount_ = 0;
  uint32_t rng_;
};

}  // namespace engine::window
