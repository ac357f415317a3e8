#include "flight/BasicController.h"

#include "engine/input/Input.h"

namespace CorvaneKit {

void BasicController::Update() {
  // Per frame, not per second: a designer's nudge tool, not a flight control.
  static constexpr struct {
    const char* key;
    engine::Vector3 step;
  } kKeys[] = {{"W", {0, 0, 1}}, {"A", {1, 0, 0}}, {"S", {0, 0, -1}},
               {"D", {-1, 0, 0}}, {"Q", {0, 1, 0}}, {"E", {0, -1, 0}}};
  for (const auto& k : kKeys)
    if (engine::Input::GetKey(k.key)) transform().setPosition(transform().position() + k.step);
}

CORVANE_COMPONENT(BasicController)

}  // namespace CorvaneKit
