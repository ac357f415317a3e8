#pragma once
// The common base of a launcher and of the projectile movers: who fired, what was locked, and the
// tag lists a projectile inherits from the launcher that fired it.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/math/Vector3.h"
#include "weapons/TagList.h"

namespace TolmWeaponSystem {

class ObjectPool;

class WeaponBase : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<WeaponBase>& f);

  /// Does nothing here; a hook for subclasses that want to react to being spawned.
  virtual void OnSpawn() {}

  engine::Ref<engine::GameObject> Owner;   ///< the firing vehicle; a launcher defaults it to its root
  engine::Ref<engine::GameObject> Target;  ///< for a projectile: the launcher's lock when it fired
  engine::Ref<ObjectPool> objectPool;      ///< the projectile's own pool behaviour (movers)
  TagList TargetTag{"Enemy"};              ///< enemy tags; the weapon controller overwrites it
  TagList IgnoreTag;                       ///< never damaged; handed to every projectile
  bool RigidbodyProjectile = false;        ///< the launcher pushes each projectile's rigid body
  engine::Vector3 TorqueSpeedAxis;         ///< degrees per second about the local axes, per shot
  engine::Ref<engine::GameObject> TorqueObject;  ///< the part that spins (a rotary barrel)

  /// False when `gob` is absent or carries one of the ignored tags.
  bool DoDamageCheck(const engine::GameObject* gob) const;
};

}  // namespace TolmWeaponSystem
