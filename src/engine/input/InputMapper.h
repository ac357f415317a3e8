#pragma once
// The game's hook into real devices. The window's platform input reports keys, a game controller's
// buttons and axes as they arrive, and once a frame asks the mapper to do its part, before the frame
// runs: the game turns them into what its controls read (virtual fingers, named buttons, keys,
// tilt). Input scripts feed the InputState directly and are never mapped, so a scripted window run
// sees what its headless twin sees.
#include <string_view>

#include "engine/math/Vector3.h"

namespace engine {

class InputState;

/// One input of a real device, raw: no dead zone, no binding.
struct DeviceEvent {
  enum class Kind {
    Key,         ///< `name` as the platform names keys ("Space", "Q", "LeftArrow"); the key is already held by name
    PadButton,   ///< a game controller's button ("A", "Back"; see DeviceNames.h)
    PadAxis,     ///< a game controller's axis ("LeftX", "TriggerRight"), `value` in -1..1
    PadRemoved,  ///< a game controller went away: what it held is no longer held
  };
  Kind kind = Kind::Key;
  std::string_view name;
  bool down = false;  ///< Key, PadButton
  float value = 0;    ///< PadAxis; sticks are +x right and +y pulled back, triggers 0..1
};

class InputMapper {
 public:
  virtual ~InputMapper() = default;
  /// Each event in the order it arrived, with the screen's size in pixels. Virtual fingers take
  /// their ids from InputState::takeFingerId, so they never share one with a real finger.
  virtual void event(const DeviceEvent& e, Vector2 screen, InputState& in) = 0;
  /// Once a frame, after the frame's events and before the frame runs, with the frame's time
  /// step. True when it set the tilt itself: the device's own sensor is then not read this frame.
  virtual bool frame(float dt, Vector2 screen, InputState& in) = 0;
  /// Interactive play begins (scripted and timed runs skip this, so they match headless runs).
  virtual void begin(InputState&) {}
  /// Focus lost or the window hidden: let go of everything held, lifting virtual fingers.
  virtual void releaseAll(InputState& in) = 0;
};

}  // namespace engine
