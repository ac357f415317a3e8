#pragma once
// Gives a wreck a random tumble before its first frame.
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"

namespace TolmWeaponSystem {

class DeadEffect : public engine::Behaviour {
 public:
  void Start() override;
};

}  // namespace TolmWeaponSystem
