#pragma once
// Switches its object's content between a portrait variant (child 0) and a landscape variant
// (child 1) by the screen's orientation when the object is enabled or disabled.
#include "engine/core/Behaviour.h"

class OrientationChecker : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(bool active);
};
