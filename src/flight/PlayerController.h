#pragma once
// The player's control: once per frame tick turns tilt or a finger drag on the left half into
// flight-model input, the bottom strip into throttle and a finger resting on the right half into
// fire. An optional help block in the GUI pass toggles tilt and simple control, switches the
// camera and the weapon.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/gui/Gui.h"
#include "flight/TouchScreenVal.h"
#include "flight/TouchStick.h"

namespace engine {
template <class T>
class Fields;
}

namespace CorvaneKit {

class FlightSystem;
class FlightView;

class PlayerController : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<PlayerController>& f);

  bool Active = true;                  ///< input is read only while true (the HUD clears it on pause)
  bool SimpleControl = false;          ///< copied into the flight model every frame tick
  bool Acceleration = false;           ///< true: steer by tilt; false: by dragging
  float AccelerationSensitivity = 5;   ///< gain of both steering inputs
  std::optional<engine::GUISkin> skin; ///< applied to the help block when set
  bool ShowHowto = false;              ///< draw the help block
  /// Steer by a fixed-anchor stick instead of the drag (when not steering by tilt). The saved
  /// "Steering" setting, once the player chose, replaces the scene's value before the first frame.
  bool StickSteering = false;
  /// Degrees a second the heading turns at full stick (with simple control).
  float StickTurnRate = 55;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;

  /// For an on-screen fire button: fires the selected weapon.
  void Shoot();

  // The zones as built before the first frame tick (tests, HUD).
  const std::optional<TouchScreenVal>& controllerZone() const { return controllerTouch; }
  const std::optional<TouchScreenVal>& fireZone() const { return fireTouch; }
  const std::optional<TouchScreenVal>& switchZone() const { return switchTouch; }
  const std::optional<TouchScreenVal>& sliceZone() const { return sliceTouch; }
  const std::optional<TouchStick>& stick() const { return stickTouch; }

 private:
  void touchController();
  void stickSteer(FlightSystem& f, float dt, float s);

  engine::Ref<FlightSystem> flight;
  engine::Ref<FlightView> View;
  std::optional<TouchScreenVal> controllerTouch;  ///< drag steering: left half minus the top 100 px
  std::optional<TouchScreenVal> fireTouch;        ///< right half
  std::optional<TouchScreenVal> switchTouch;      ///< top 100 px of the left half (polled, unused)
  std::optional<TouchScreenVal> sliceTouch;       ///< throttle strip: bottom 50 px of the left half
  std::optional<TouchStick> stickTouch;           ///< the stick: the drag zone, minus the throttle strip
};

}  // namespace CorvaneKit
