#pragma once
// Spins a wheel about its own axes at every physics tick.
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"

namespace CorvaneKit {

class Wheel : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<Wheel>& f);

  engine::Vector3 Axis{1, 1, 1};  ///< degrees per second about the own x, y and z axes

  void FixedUpdate() override;
};

}  // namespace CorvaneKit
