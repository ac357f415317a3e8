#pragma once
// The names the platform gives the inputs of real devices, the words a control map is written in:
// keys ("Space", "LeftArrow", "A", "Alpha1", "F5", …) and a game controller's buttons and axes.
#include <span>
#include <string_view>

namespace engine {

/// True for every name a key event can carry.
bool isKeyName(std::string_view name);
/// A game controller's buttons, in the usual layout's terms (A is the bottom face button).
std::span<const std::string_view> padButtonNames();
/// Sticks (+x right, +y pulled back) and triggers.
std::span<const std::string_view> padAxisNames();

}  // namespace engine
