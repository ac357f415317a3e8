/*
 * Exposes the shared weapon fields by name and decides from an object's tag whether it may be
 * damaged.
 */
#include "weapons/WeaponBase.h"

#include "weapons/ObjectPool.h"

namespace TolmWeaponSystem {

void WeaponBase::Reflect(engine::Fields<WeaponBase>& f) {
  f.Field("Owner", &WeaponBase::Owner);
  f.Field("Target", &WeaponBase::Target);
  f.Field("objectPool", &WeaponBase::objectPool);
  f.Field("TargetTag", &WeaponBase::TargetTag);
  f.Field("IgnoreTag", &WeaponBase::IgnoreTag);
  f.Field("RigidbodyProjectile", &WeaponBase::RigidbodyProjectile);
  f.Field("TorqueSpeedAxis", &WeaponBase::TorqueSpeedAxis);
  f.Field("TorqueObject", &WeaponBase::TorqueObject);
}

bool WeaponBase::DoDamageCheck(const engine::GameObject* gob) const {
  // An absent object has nothing to damage.
  if (!gob) return false;
  // TargetTag plays no part: with "Ally" as the one ignored tag, an "Ally" object fails and others
  // pass; an empty list passes everything.
  return !IgnoreTag.contains(gob->tag());
}

}  // namespace TolmWeaponSystem
