#pragma once
// Test-scene mover: held keys shift the object by one unit per frame.
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"

namespace CorvaneKit {

class BasicController : public engine::Behaviour {
 public:
  void Update() override;
};

}  // namespace CorvaneKit
