#pragma once
// A one-shot push (force and torque) for the rigid body of its object, optionally randomised.
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody.h"

namespace CorvaneKit {

class AddForce : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<AddForce>& f);

  engine::Vector3 Force;        ///< applied once at the start
  bool RandomForce = false;     ///< replace each component c by a draw in [-c, c] first
  engine::Vector3 TurqueForce;  ///< torque applied once at the start
  bool RandomTurque = false;

  void Start() override;

 private:
  engine::Ref<engine::Rigidbody> body;
};

}  // namespace CorvaneKit
