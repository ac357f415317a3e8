#pragma once
// Finding a button on screen by name, for scripts, tests and the browser page: they press buttons
// the way a player does, by tapping where one shows.
#include <optional>
#include <string>

#include "engine/math/Vector2.h"

namespace engine {

class World;

namespace gui {
/// Where to tap (touch pixels, origin bottom-left) to press the button whose object name or caption
/// is `name`: the topmost active, interactable retained button, else a button of the last GUI pass.
std::optional<Vector2> findPressable(World& world, const std::string& name);
}  // namespace gui

}  // namespace engine
