#pragma once
// Base of the aircraft death hooks: answers "OnDead" from the hit-point holder. The base does
// nothing on death; derived hooks override OnDead.
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"

namespace CorvaneKit {

class FlightSystem;

class FlightOnDead : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<FlightOnDead>& f);

  void Awake() override;
  virtual void OnDead() {}

 protected:
  engine::Ref<FlightSystem> flight;  ///< the flight model of the same object
};

}  // namespace CorvaneKit
