#pragma once
// The dealer on a projectile or explosion: on contact (or when its timer runs out) it spawns an
// impact effect, deals direct or area damage with an explosive push, and retires its object.
#include <vector>

#include "weapons/DamageBase.h"

namespace TolmWeaponSystem {

class ObjectPool;

class Damage : public DamageBase {
 public:
  static void Reflect(engine::Fields<Damage>& f);

  bool Explosive = false;        ///< area damage and a push instead of direct damage
  float DamageRadius = 20;       ///< world units
  float ExplosionRadius = 20;    ///< world units, of the push
  float ExplosionForce = 1000;
  bool HitedActive = true;       ///< goes off on contact
  float TimeActive = 0;          ///< seconds after being enabled; <= 0 with HitedActive = contact only

  /// Goes off now: impact effect, area damage when Explosive, retirement (pool or destroy).
  void Active();

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  void explosionDamage();

  float timetemp = 0;            ///< game time at which the timer started
  engine::Ref<ObjectPool> objPool;
  // The blast's hits, kept so a pooled projectile's blast does not allocate; a blast set off by
  // its own damage messages (re-entry) uses a list of its own.
  std::vector<engine::Collider*> hits_;
  bool exploding_ = false;
};

}  // namespace TolmWeaponSystem
