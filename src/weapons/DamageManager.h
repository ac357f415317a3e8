#pragma once
// The hit-point holder of every destructible object. Takes "ApplyDamage" (int or DamagePack),
// remembers the last attributed hit, and runs the death sequence once when HP reaches zero:
// death effect, removal (pool or destroy), "OnDead" to its own object, the player's fail flag.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "weapons/DamagePack.h"

namespace engine {
template <class T>
class Fields;
}

namespace TolmWeaponSystem {

class ObjectPool;

class DamageManager : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<DamageManager>& f);

  engine::Ref<engine::GameObject> Effect;     ///< death effect template; may be absent
  int32_t HP = 100;                            ///< current hit points; no upper bound
  engine::Ref<engine::GameObject> LatestHit;  ///< Owner of the most recent pack hit

  void Awake() override;

  void ApplyDamage(int damage);
  void ApplyDamage(DamagePack damage);
  /// Runs the death sequence now, whatever HP is.
  void Dead();

 private:
  engine::Ref<ObjectPool> objPool;  ///< set when this holder's own object is pooled
};

}  // namespace TolmWeaponSystem
