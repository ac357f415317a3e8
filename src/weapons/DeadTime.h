#pragma once
// Destroys its object a fixed time after its first frame.
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"

namespace TolmWeaponSystem {

class DeadTime : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<DeadTime>& f);

  float LifeTime = 3.0f;  ///< seconds

  void Start() override;
};

}  // namespace TolmWeaponSystem
