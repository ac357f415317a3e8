/*
 * Resolves a shot in a single step: casts a ray, spawns the explosion at its end, sends
 * ApplyDamage to what was hit and stretches the trail line along it. The first life fires from
 * Start; later lives fire from OnEnable once actived is set. Retirement goes through the pool
 * component's timer or, when no pool manager is set, a delayed Destroy.
 */
#include "weapons/RayShoot.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "weapons/DamagePack.h"
#include "weapons/ObjectPool.h"
#include "weapons/WeaponSystem.h"

namespace TolmWeaponSystem {

void RayShoot::Reflect(engine::Fields<RayShoot>& f) {
  f.Inherit<DamageBase>();
  f.Field("Range", &RayShoot::Range);
  f.Field("AimPoint", &RayShoot::AimPoint);
  f.Field("Explosion", &RayShoot::Explosion);
  f.Field("LifeTime", &RayShoot::LifeTime);
  f.Field("Trail", &RayShoot::Trail);
}

void RayShoot::Awake() { objPool = GetComponent<ObjectPool>(); }

void RayShoot::OnEnable() {
  if (objPool) objPool->SetDestroy(LifeTime);
  // Still false on the first enable, which leaves that shot to Start; without the flag a new
  // instance would fire twice.
  if (actived) fire();
}

void RayShoot::Start() {
  fire();
  actived = true;
}

void RayShoot::fire() {
  if (engine::Collider* mine = GetComponent<engine::Collider>(); mine && Owner) {
    if (engine::Collider* theirs = Owner->GetComponent<engine::Collider>()) engine::Physics::IgnoreCollision(*mine, *theirs);
    engine::GameObject& root = Owner->transform().root()->gameObject();
    for (engine::Collider* c : root.GetComponentsInChildren<engine::Collider>())
      if (c != mine) engine::Physics::IgnoreCollision(*mine, *c);
  }

  const engine::Vector3 pos = transform().position();
  const engine::Vector3 forward = transform().forward();
  const float range = static_cast<float>(Range);
  engine::RaycastHit hit;
  const bool didHit = engine::Physics::Raycast(pos, forward, hit, range);
  // A miss still gets an end point, Range units ahead: from the origin facing +Z with Range 10000
  // that is (0, 0, 10000).
  AimPoint = didHit ? hit.point : pos + forward * range;

  engine::GameObject* blast = nullptr;
  if (Explosion) {
    const engine::Quaternion rot = transform().rotation();
    blast = WeaponSystem::Pool ? WeaponSystem::Pool->Instantiate(Explosion, AimPoint, rot)
                               : engine::Instantiate(*Explosion, AimPoint, rot);
  }
  // No tag test: whatever the ray hits is told, and may ignore it.
  if (didHit && hit.collider)
    hit.collider->gameObject().SendMessage("ApplyDamage", DamagePack{Damage, Owner},
                                           engine::SendMessageOptions::DontRequireReceiver);

  // The pool hands back null before its first tick, so the explosion may be missing even when
  // Explosion is set.
  if (blast) {
    blast->transform().setRotation(engine::Quaternion::LookRotation(forward, engine::Vector3::up()));
    if (DamageBase* d = blast->GetComponent<DamageBase>()) d->TargetTag = TargetTag;
  }
  if (Trail) {
    Trail->SetPosition(0, pos);
    Trail->SetPosition(1, AimPoint);
  }
  if (!WeaponSystem::Pool) engine::Destroy(&gameObject(), LifeTime);
}

CORVANE_COMPONENT(RayShoot)

}  // namespace TolmWeaponSystem
