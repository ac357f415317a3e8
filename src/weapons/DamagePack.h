#pragma once
// A hit with attribution: sent as the message "ApplyDamage" to the hit scene object.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace TolmWeaponSystem {

struct DamagePack {
  int32_t Damage = 0;                 ///< hit points to subtract
  engine::Ref<engine::GameObject> Owner;  ///< credited with the hit; may be absent
};

}  // namespace TolmWeaponSystem
