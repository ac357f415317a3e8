#pragma once
// The game's controls for keyboards and game controllers, by the bindings of ControlBindings. It
// plays the part of a finger and a phone's tilt, so the flight controls need nothing else:
// - Fire holds a finger on the right half of the screen (the player control's fire zone).
// - The steering inputs drag a virtual finger across the left half (the drag-steering zone), right
//   for right and up the screen for nose down, as a finger would; they also tilt a virtual device,
//   so they steer the same way with "Gyroscope" on. Otherwise the phone's own tilt counts. With the
//   player control's stick steering they hold the finger off the stick's centre instead, by the
//   key or stick's deflection, so a held key keeps turning at the stick's steady rate.
// - SwitchWeapon and SwitchCameras release the named on-screen buttons; Back holds "Escape".
// Registered with the engine's input, it sees real devices only, never an input script.
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/input/InputMapper.h"
#include "game/ControlBindings.h"

namespace CorvaneKit {

class ControlMap final : public engine::InputMapper {
 public:
  /// The virtual device's rest pose in g: the player control's neutral tilt (y = -0.3).
  static constexpr engine::Vector3 kRestTilt{0.0f, -0.3f, -0.9539392f};

  explicit ControlMap(const ControlBindings& bindings);

  void event(const engine::DeviceEvent& e, engine::Vector2 screen, engine::InputState& in) override;
  bool frame(float dt, engine::Vector2 screen, engine::InputState& in) override;
  /// Holds the virtual device in its rest pose from the start.
  void begin(engine::InputState& in) override;
  void releaseAll(engine::InputState& in) override;

  engine::Vector3 virtualTilt() const { return tilt_; }

 private:
  struct Press {
    int id;
    engine::Vector2 last;
  };
  static constexpr size_t kActions = kControlActionCount;

  void press(ControlAction a, const std::string& input, bool down, engine::Vector2 screen, engine::InputState& in);
  void setFire(bool on, engine::Vector2 screen, engine::InputState& in);
  void steer(float dt, engine::Vector2 screen, engine::InputState& in);
  void holdStick(engine::Vector2 dir, float dt, engine::Vector2 screen, engine::InputState& in);
  void lift(std::optional<Press>& p, engine::InputState& in);
  bool held(ControlAction a) const { return !held_[static_cast<size_t>(a)].empty(); }
  float axis(ControlAction a) const;

  // Each input ("K:Space", "B:A", "X:LeftX") to the actions bound to it.
  std::map<std::string, std::vector<ControlAction>, std::less<>> routes_;
  std::array<std::set<std::string>, kActions> held_;  ///< inputs holding each action
  std::map<std::string, float> axes_[2];              ///< SteerX, SteerY: value of each bound axis
  std::optional<Press> fire_, steer_;
  bool onStick_ = false;          ///< the steering finger holds the stick (not dragging)
  engine::Vector2 stickCentre_;   ///< where it came down on the stick
  engine::Vector3 tilt_ = kRestTilt;
  bool tilting_ = false;  ///< held, or still returning to rest
};

}  // namespace CorvaneKit
