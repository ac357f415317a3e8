#pragma once
// On launch, spawns follow-up projectiles toward enemies in front of it.
#include "weapons/DamageBase.h"

namespace TolmWeaponSystem {

class ChainDamage : public DamageBase {
 public:
  static void Reflect(engine::Fields<ChainDamage>& f);

  engine::Ref<engine::GameObject> ChainObject;  ///< spawned per link; absent means no links
  int NumberChain = 5;   ///< a run spawns up to NumberChain + 1 links
  int Distance = 100;    ///< world units
  float Direction = 0.5f;  ///< cosine of the chain cone's half-angle

  void Start() override;
  void OnEnable() override;

 private:
  void chain();
  bool actived = false;  ///< ran its first chain (fresh instances run it after the hand-over)
};

}  // namespace TolmWeaponSystem
