#pragma once
// A heal volume: whatever enters it with a hit-point holder on the entering collider's own object
// gains HPFill hit points, every time it enters.
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"

namespace CorvaneKit {

class HealActive : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<HealActive>& f);

  int HPFill = 100;  ///< hit points added per entry; no upper bound

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace CorvaneKit
