/*
 * Each enable plays one random clip at the object's position, then spawns Num pieces around it,
 * each with a random rotation and push. Pieces come from the weapon pool when there is one and are
 * otherwise plain instances with a scheduled removal; both get LifeTimeObject as their lifetime.
 */
#include "weapons/ExplosionObject.h"

#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "weapons/WeaponSystem.h"

namespace TolmWeaponSystem {

void ExplosionObject::Reflect(engine::Fields<ExplosionObject>& f) {
  f.Field("Force", &ExplosionObject::Force);
  f.Field("Prefab", &ExplosionObject::Prefab);
  f.Field("Num", &ExplosionObject::Num);
  f.Field("Scale", &ExplosionObject::Scale);
  f.Field("Sounds", &ExplosionObject::Sounds);
  f.Field("LifeTimeObject", &ExplosionObject::LifeTimeObject);
  f.Field("RandomScale", &ExplosionObject::RandomScale);
}

void ExplosionObject::OnEnable() {
  const engine::Vector3 centre = transform().position();
  if (!Sounds.empty())
    engine::AudioSource::PlayClipAtPoint(Sounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Sounds.size())))],
                                         centre);
  // The sound has already played, so a blast without a piece template is still heard.
  if (!Prefab) return;
  for (int i = 0; i < Num; ++i) {
    // Pieces start within about a unit of the centre and up to two units above it.
    const engine::Vector3 offset{static_cast<float>(engine::Random::Range(-10, 10)) / 10.0f,
                                 static_cast<float>(engine::Random::Range(-10, 20)) / 10.0f,
                                 static_cast<float>(engine::Random::Range(-10, 10)) / 10.0f};
    const engine::Vector3 pos = centre + offset;
    const engine::Quaternion rot = engine::Random::rotation();
    engine::GameObject* piece = nullptr;
    if (WeaponSystem::Pool) {
      piece = WeaponSystem::Pool->Instantiate(Prefab, pos, rot, LifeTimeObject);
    } else {
      piece = engine::Instantiate(*Prefab, pos, rot);
      if (piece) engine::Destroy(piece, LifeTimeObject);
    }
    if (!piece) continue;
    // With Scale 20 a random size runs from 1 to 19. The scale is set outright rather than
    // multiplied, so a reused piece does not grow from blast to blast; a size of zero or less
    // leaves its current scale.
    const int size = RandomScale ? engine::Random::Range(1, Scale) : Scale;
    if (size > 0) {
      const float s = static_cast<float>(size);
      piece->transform().setLocalScale({s, s, s});
    }
    // A Force.x of 50 draws a push between -50 and 50 on that axis; a piece without a body gets
    // none.
    if (auto* body = piece->GetComponent<engine::Rigidbody>())
      body->AddForce({engine::Random::Range(-Force.x, Force.x), engine::Random::Range(-Force.y, Force.y),
                      engine::Random::Range(-Force.z, Force.z)},
                     engine::ForceMode::Force);
  }
}

CORVANE_COMPONENT(ExplosionObject)

}  // namespace TolmWeaponSystem
