/*
 * Runs the whole blast in OnEnable: one overlap query finds the colliders, a randomly picked clip
 * plays at the centre, and each attached rigid body is pushed outward from there.
 */
#include "weapons/Explosion.h"

#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace TolmWeaponSystem {

void Explosion::Reflect(engine::Fields<Explosion>& f) {
  f.Field("Force", &Explosion::Force);
  f.Field("Radius", &Explosion::Radius);
  f.Field("Sounds", &Explosion::Sounds);
}

void Explosion::OnEnable() {
  const engine::Vector3 centre = transform().position();
  const float radius = static_cast<float>(Radius);
  engine::Physics::OverlapSphere(centre, radius, hits_);
  // An empty list means a silent blast; the check also keeps the index from reaching into an empty
  // vector.
  if (!Sounds.empty())
    engine::AudioSource::PlayClipAtPoint(Sounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Sounds.size())))],
                                         centre);
  for (engine::Collider* c : hits_) {
    if (!c) continue;
    // Colliders without a rigid body, such as fixed scenery, are passed over.
    if (engine::Rigidbody* body = c->attachedRigidbody())
      body->AddExplosionForce(static_cast<float>(Force), centre, radius, 3.0f, engine::ForceMode::Force);
  }
}

CORVANE_COMPONENT(Explosion)

}  // namespace TolmWeaponSystem
