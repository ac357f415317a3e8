#include "weapons/DamageManager.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "weapons/GameSeams.h"
#include "weapons/ObjectPool.h"
#include "weapons/WeaponSystem.h"

namespace TolmWeaponSystem {

void DamageManager::Reflect(engine::Fields<DamageManager>& f) {
  f.Field("Effect", &DamageManager::Effect);
  f.Field("HP", &DamageManager::HP);
  f.Field("LatestHit", &DamageManager::LatestHit);
  f.Method<int>("ApplyDamage", &DamageManager::ApplyDamage);
  f.Method<DamagePack>("ApplyDamage", &DamageManager::ApplyDamage);
  f.Method("Dead", &DamageManager::Dead);
}

void DamageManager::Awake() { objPool = GetComponent<ObjectPool>(); }

void DamageManager::ApplyDamage(int damage) {
  if (HP <= 0) return;  // already dead: the death sequence has run
  HP -= damage;
  if (HP <= 0) Dead();
}

void DamageManager::ApplyDamage(DamagePack damage) {
  if (HP <= 0) return;
  HP -= damage.Damage;
  LatestHit = damage.Owner;
  if (CompareTag("Player")) {
    // Without a mission flow (test ranges) there is no slider to write. A zero divisor would put
    // inf/NaN into the slider, so that write is skipped too.
    if (MissionStatus* mission = MissionStatus::Current(); mission && mission->PlayerInitailHealth() != 0)
      mission->SetPlayerHealth(static_cast<float>(HP) / static_cast<float>(mission->PlayerInitailHealth()));
  }
  if (HP <= 0) Dead();
}

void DamageManager::Dead() {
  engine::GameObject& self = gameObject();
  if (Effect) {
    const engine::Vector3 position = transform().position();
    const engine::Quaternion rotation = transform().rotation();
    engine::GameObject* spawned = nullptr;
    if (WeaponSystem::Pool && Effect->GetComponent<ObjectPool>())
      spawned = WeaponSystem::Pool->Instantiate(Effect, position, rotation);
    else
      spawned = engine::Instantiate(*Effect, position, rotation);
    // Wreckage keeps flying the way the aircraft did.
    if (spawned) {
      auto* effectBody = spawned->GetComponent<engine::Rigidbody>();
      auto* ownBody = GetComponent<engine::Rigidbody>();
      if (effectBody && ownBody) effectBody->AddForce(ownBody->velocity(), engine::ForceMode::VelocityChange);
    }
  }
  if (objPool)
    objPool->Destroying();
  else
    engine::Destroy(&self);  // deferred to the end of the frame: the steps below still run
  self.SendMessage("OnDead", engine::SendMessageOptions::DontRequireReceiver);
  if (self.CompareTag("Player"))
    if (MissionStatus* mission = MissionStatus::Current()) mission->SetFailed();
}

CORVANE_COMPONENT(DamageManager)

}  // namespace TolmWeaponSystem
