/*
 * Spawns follow-up links from a projectile toward objects that carry its target tags and lie ahead
 * of it. Start runs the first pass and only then sets the flag that lets OnEnable run later ones,
 * so a fresh instance chains once and a reused one chains again at each enable. A link with a
 * dealer of its own takes over the target tags.
 */
#include "weapons/ChainDamage.h"

#include "engine/core/World.h"
#include "weapons/WeaponSystem.h"

namespace TolmWeaponSystem {

void ChainDamage::Reflect(engine::Fields<ChainDamage>& f) {
  f.Inherit<DamageBase>();
  f.Field("ChainObject", &ChainDamage::ChainObject);
  f.Field("NumberChain", &ChainDamage::NumberChain);
  f.Field("Distance", &ChainDamage::Distance);
  f.Field("Direction", &ChainDamage::Direction);
}

void ChainDamage::Start() {
  chain();
  actived = true;
}

void ChainDamage::OnEnable() {
  if (actived) chain();
}

void ChainDamage::chain() {
  int count = 0;
  const engine::Vector3 pos = transform().position();
  const engine::Vector3 forward = transform().forward();
  for (const std::string& tag : TargetTag) {
    std::vector<engine::GameObject*> found = engine::GameObject::FindGameObjectsWithTag(tag);
    if (found.empty()) continue;
    float best = static_cast<float>(Distance);  // restarts for each tag
    for (engine::GameObject* g : found) {
      if (!g || g->destroyPending()) continue;
      const engine::Vector3 to = g->transform().position() - pos;
      const float d = to.magnitude();
      const float dot = engine::Vector3::Dot(to.normalized(), forward);
      if (!(d < best)) continue;
      best = d;  // also when the cone test below fails
      // A link needs a candidate that is both nearer than the earlier ones under its tag and
      // inside the cone: distances 80, 50 and 60, all ahead, give links for 80 and 50 only. The
      // count runs on across tags.
      if (dot >= Direction && ChainObject && count <= NumberChain) {
        const engine::Quaternion rot = engine::Quaternion::LookRotation(to, engine::Vector3::up());
        engine::GameObject* link = WeaponSystem::Pool ? WeaponSystem::Pool->Instantiate(ChainObject, pos, rot)
                                                      : engine::Instantiate(*ChainObject, pos, rot);
        if (link)
          if (DamageBase* d2 = link->GetComponent<DamageBase>()) d2->TargetTag = TargetTag;
        count += 1;
      }
    }
  }
}

CORVANE_COMPONENT(ChainDamage)

}  // namespace TolmWeaponSystem
