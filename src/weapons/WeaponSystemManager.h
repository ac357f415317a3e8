#pragma once
// Fills WeaponSystem::Pool with the scene's pool manager when it is created.
#include "engine/core/Behaviour.h"

namespace TolmWeaponSystem {

class WeaponSystemManager : public engine::Behaviour {
 public:
  void Awake() override;
};

}  // namespace TolmWeaponSystem
