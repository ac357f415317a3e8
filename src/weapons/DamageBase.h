#pragma once
// The base of the damage dealers and of the hit-scan shot: who fired, how hard it hits, the tag
// lists, the ignore test and the exemption from contacts with the shooter.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "weapons/TagList.h"

namespace TolmWeaponSystem {

class DamageBase : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<DamageBase>& f);

  engine::Ref<engine::GameObject> Effect;  ///< impact effect spawned when a dealer goes off
  engine::Ref<engine::GameObject> Owner;   ///< credited with every hit; exempt from area damage
  int Damage = 20;                         ///< hit points per hit
  TagList TargetTag{"Enemy"};              ///< enemy tags (chains, spawned dealers)
  TagList IgnoreTag;                       ///< never damaged

  /// False when `gob` is absent or its tag is one of IgnoreTag; TargetTag is not consulted.
  bool DoDamageCheck(const engine::GameObject* gob) const;
  /// Exempts this dealer's collider from contacts with `owner` and with the whole hierarchy of
  /// Owner's root, so a shot never hits the aircraft that fired it.
  void IgnoreSelf(engine::GameObject* owner);

 private:
  std::vector<engine::Collider*> colliders_;  ///< IgnoreSelf's search, kept: shots reuse dealers
};

}  // namespace TolmWeaponSystem
