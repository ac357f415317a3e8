#include "flight/DamageDecay.h"

namespace CorvaneKit {

void DamageDecay::Reflect(engine::Fields<DamageDecay>& f) {
  f.Field("DamageLowerThan", &DamageDecay::DamageLowerThan);
  f.Field("DecayObject", &DamageDecay::DecayObject);
}

void DamageDecay::Start() { damage = GetComponent<TolmWeaponSystem::DamageManager>(); }

void DamageDecay::Update() {
  if (!damage || DecayObject.size() != DamageLowerThan.size() || DecayObject.empty()) return;
  const int hp = damage->HP;
  // Two passes, hide then show; a threshold equal to HP leaves its decal as it is.
  for (size_t i = 0; i < DecayObject.size(); ++i)
    if (hp > DamageLowerThan[i]) DecayObject[i]->SetActive(false);
  for (size_t i = 0; i < DecayObject.size(); ++i)
    if (hp < DamageLowerThan[i]) DecayObject[i]->SetActive(true);
}

CORVANE_COMPONENT(DamageDecay)

}  // namespace CorvaneKit
