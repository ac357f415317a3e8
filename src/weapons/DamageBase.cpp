/*
 * Holds what the damage dealers share: the reflected settings, the tag test run before damage and
 * the collider exemption for the shooter.
 */
#include "weapons/DamageBase.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace TolmWeaponSystem {

void DamageBase::Reflect(engine::Fields<DamageBase>& f) {
  f.Field("Effect", &DamageBase::Effect);
  f.Field("Owner", &DamageBase::Owner);
  f.Field("Damage", &DamageBase::Damage);
  f.Field("TargetTag", &DamageBase::TargetTag);
  f.Field("IgnoreTag", &DamageBase::IgnoreTag);
}

bool DamageBase::DoDamageCheck(const engine::GameObject* gob) const {
  if (!gob) return false;
  return !IgnoreTag.contains(gob->tag());
}

void DamageBase::IgnoreSelf(engine::GameObject* owner) {
  engine::Collider* mine = GetComponent<engine::Collider>();
  if (!mine || !owner) return;
  if (engine::Collider* theirs = owner->GetComponent<engine::Collider>()) engine::Physics::IgnoreCollision(*mine, *theirs);
  // Owner must be set before the call: without it just the passed object's own collider is
  // exempted, and the rest of the aircraft's hierarchy is left out.
  if (!Owner) return;
  engine::GameObject& root = Owner->transform().root()->gameObject();
  root.GetComponentsInChildren<engine::Collider>(colliders_);
  for (engine::Collider* c : colliders_)
    if (c != mine) engine::Physics::IgnoreCollision(*mine, *c);
}

}  // namespace TolmWeaponSystem
