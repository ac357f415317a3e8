#include "flight/HealActive.h"

#include "engine/physics/Collider.h"
#include "weapons/DamageManager.h"

namespace CorvaneKit {

void HealActive::Reflect(engine::Fields<HealActive>& f) { f.Field("HPFill", &HealActive::HPFill); }

void HealActive::OnTriggerEnter(engine::Collider& other) {
  // The collider's own object only: a child collider without a holder heals nothing.
  if (auto* dm = other.gameObject().GetComponent<TolmWeaponSystem::DamageManager>()) dm->HP += HPFill;
}

CORVANE_COMPONENT(HealActive)

}  // namespace CorvaneKit
