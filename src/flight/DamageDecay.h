#pragma once
// Damage decals: decal i shows while HP is below DamageLowerThan[i] and hides above it.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "weapons/DamageManager.h"

namespace CorvaneKit {

class DamageDecay : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<DamageDecay>& f);

  std::vector<int> DamageLowerThan{10};                      ///< hit-point thresholds
  std::vector<engine::Ref<engine::GameObject>> DecayObject;  ///< one decal per threshold

  void Start() override;
  void Update() override;

 private:
  engine::Ref<TolmWeaponSystem::DamageManager> damage;
};

}  // namespace CorvaneKit
