#pragma once
// Spins a propeller (or exhaust fan) about its own up axis.
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"

class RotatePropler : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<RotatePropler>& f);

  float Speed = 0;  ///< degrees per second about the own y axis

  void Update() override;
};
