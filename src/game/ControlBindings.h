#pragma once
// Which keys and game-controller inputs drive the player's controls, read from data so a player can
// rebind them: assets/config/controls.json, or a copy of it in the player's data folder. Each action
// lists its inputs under the platform's names, a controller's with "Pad.":
//   {"Fire": ["Space", "Pad.A", "Pad.TriggerRight"], "SteerX": ["Pad.LeftX"], …}
// An action left out is bound to nothing.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaneKit {

enum class ControlAction {
  Fire,           ///< holds a finger on the fire zone while any of its inputs is held
  SwitchWeapon,   ///< the named button "SwitchWeapon", on release
  SwitchCameras,  ///< the named button "SwitchCameras", on release
  Back,           ///< the key "Escape", held while the input is
  SteerLeft,
  SteerRight,
  SteerUp,  ///< up the screen: nose down, as a finger dragged up
  SteerDown,
  SteerX,  ///< controller axes only: + steers right
  SteerY,  ///< controller axes only: + (a stick pulled back) steers down the screen
};
inline constexpr int kControlActionCount = 10;

struct ControlInput {
  enum class Kind { Key, PadButton, PadAxis };
  Kind kind = Kind::Key;
  std::string name;  ///< the platform's name, without "Pad."
  bool operator==(const ControlInput&) const = default;
};

struct ControlBindings {
  std::array<std::vector<ControlInput>, kControlActionCount> inputs;

  const std::vector<ControlInput>& of(ControlAction a) const { return inputs[static_cast<size_t>(a)]; }
  static std::string_view ActionName(ControlAction a);

  /// The file a run reads: the player's copy in `dataDir` when there is one, else the game's own.
  static std::string Locate(const std::string& assetDir, const std::string& dataDir);
  /// Throws std::runtime_error with one line: "FILE: /JSON/path: what was wrong".
  static ControlBindings Load(const std::string& file);
  static ControlBindings Parse(std::string_view text, const std::string& file);
};

}  // namespace CorvaneKit
