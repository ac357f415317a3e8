#include "weapons/MoverBullet.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "weapons/ObjectPool.h"
#include "weapons/WeaponSystem.h"

namespace TolmWeaponSystem {

void MoverBullet::Reflect(engine::Fields<MoverBullet>& f) {
  f.Inherit<WeaponBase>();
  f.Field("Lifetime", &MoverBullet::Lifetime);
  f.Field("Speed", &MoverBullet::Speed);
  f.Field("SpeedMax", &MoverBullet::SpeedMax);
  f.Field("SpeedMult", &MoverBullet::SpeedMult);
}

void MoverBullet::Awake() {
  speedTemp = Speed;
  objectPool = GetComponent<ObjectPool>();
}

void MoverBullet::OnEnable() {
  Speed = speedTemp;
  if (objectPool && WeaponSystem::Pool) objectPool->SetDestroy(static_cast<float>(Lifetime));
}

void MoverBullet::Start() {
  if (objectPool && WeaponSystem::Pool) {
    objectPool->SetDestroy(static_cast<float>(Lifetime));
  } else {
    engine::Destroy(&gameObject(), static_cast<float>(Lifetime));
  }
}

void MoverBullet::FixedUpdate() {
  if (WeaponSystem::Pool && objectPool && !objectPool->Active) return;
  // Looked up again only while there is none: a tick of thousands of rounds should not search
  // every round's components.
  if (!body_) body_ = GetComponent<engine::Rigidbody>();
  engine::Rigidbody* body = body_.get();
  if (!body) return;  // does not move by itself and keeps its speed parameter
  if (!RigidbodyProjectile) {
    body->setVelocity(transform().forward() * Speed);
  } else {
    const engine::Vector3 dir = body->velocity().normalized();
    if (dir != engine::Vector3::zero()) body->setRotation(engine::Quaternion::LookRotation(dir, engine::Vector3::up()));
  }
  if (Speed < SpeedMax) Speed += SpeedMult * engine::Time::deltaTime();
}

CORVANE_COMPONENT(MoverBullet)

}  // namespace TolmWeaponSystem
