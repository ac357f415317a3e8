#pragma once
// The one-line control hint of the help block, in the words of the device the player is using:
// a phone's touch zones, the keyboard's keys or a game controller's buttons.
#include <string_view>

#include "engine/input/Input.h"

namespace CorvaneKit {

std::string_view ControlHint(engine::InputDevice device);

}  // namespace CorvaneKit
