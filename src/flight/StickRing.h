#pragma once
// Shows the touch stick while a finger holds it: a ring around the point where the finger came
// down (the stick's centre, at its full-deflection radius) and a knob under the finger, kept
// inside the ring. Sits beside the player control, whose stick it draws.
#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class Fields;
}

namespace CorvaneKit {

class PlayerController;

class StickRing : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<StickRing>& f);

  engine::Texture Ring;  ///< drawn at twice the stick's radius, centred on the stick's centre
  engine::Texture Knob;  ///< drawn under the finger
  float Alpha = 0.8f;

  void Start() override;
  void OnGUI() override;

 private:
  engine::Ref<PlayerController> control;
};

}  // namespace CorvaneKit
