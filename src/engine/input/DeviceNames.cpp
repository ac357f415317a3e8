/*
 * Decides whether a string is a valid key name and hands out the fixed lists of controller button
 * and axis names. Key names are looked up in a word table first, then matched against patterns
 * chosen by length, so letters, digits and function keys need no table entries. Controller names
 * are only listed here, not checked.
 */
#include "engine/input/DeviceNames.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// Keys with a word for a name; letters, digits ("Alpha0".."Alpha9") and F1..F12 follow a pattern.
constexpr std::array<std::string_view, 15> kNamedKeys{
    "Escape",    "LeftArrow", "RightArrow", "UpArrow",     "DownArrow",    "Space",   "Return",  "Tab",
    "Backspace", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt"};

constexpr std::array<std::string_view, 15> kPadButtons{"A",
                                                       "B",
                                                       "X",
                                                       "Y",
                                                       "Back",
                                                       "Guide",
                                                       "Start",
                                                       "LeftStick",
                                                       "RightStick",
                                                       "LeftShoulder",
                                                       "RightShoulder",
                                                       "DpadUp",
                                                       "DpadDown",
                                                       "DpadLeft",
                                                       "DpadRight"};
constexpr std::array<std::string_view, 6> kPadAxes{"LeftX", "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight"};

bool contains(std::span<const std::string_view> names, std::string_view n) {
  return std::find(names.begin(), names.end(), n) != names.end();
}

}  // namespace

bool isKeyName(std::string_view n) {
  if (contains(kNamedKeys, n)) return true;
  // Upper case only: "A" passes, "a" does not. Testing the length first keeps the indexing in
  // range, and an empty name falls through to false.
  if (n.size() == 1) return n[0] >= 'A' && n[0] <= 'Z';
  if (n.size() == 6 && n.substr(0, 5) == "Alpha") return n[5] >= '0' && n[5] <= '9';
  if (n.size() == 2 && n[0] == 'F') return n[1] >= '1' && n[1] <= '9';
  // "F10" to "F12": once "F1" has matched, only the last digit is left to check, so "F13" fails.
  if (n.size() == 3 && n[0] == 'F' && n[1] == '1') return n[2] >= '0' && n[2] <= '2';
  return false;
}

// The span views a constexpr array with static storage, so it stays valid for the whole run.
std::span<const std::string_view> padButtonNames() { return kPadButtons; }
std::span<const std::string_view> padAxisNames() { return kPadAxes; }

}  // namespace engine
