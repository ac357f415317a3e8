#include "flight/ControlHint.h"

namespace CorvaneKit {

// The keys and buttons are those of the game's default control map (assets/config/controls.json).
std::string_view ControlHint(engine::InputDevice device) {
  switch (device) {
    case engine::InputDevice::Keys:
      return "Steer: arrows or WASD. Fire: Space. Weapon: Q. View: C. Pause: Esc.";
    case engine::InputDevice::Pad:
      return "Steer: left stick. Fire: A or right trigger. Weapon: X. View: Y. Pause: Start.";
    case engine::InputDevice::Touch:
    default:
      return "Steer: drag on the left. Throttle: the bottom strip. Fire: hold the right side.";
  }
}

}  // namespace CorvaneKit
