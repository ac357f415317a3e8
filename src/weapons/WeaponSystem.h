#pragma once
// Static holder that points every weapon class at the scene's pool manager. Set by
// WeaponSystemManager, never cleared; readers apply the liveness test (`if (WeaponSystem::Pool)`).
#include "engine/core/Object.h"
#include "weapons/ObjectPoolManager.h"

namespace TolmWeaponSystem {

class WeaponSystem {
 public:
  WeaponSystem() = delete;
  static inline engine::Ref<ObjectPoolManager> Pool;
};

}  // namespace TolmWeaponSystem
