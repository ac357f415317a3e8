#include "flight/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Application.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/gui/GuiFields.h"
#include "engine/input/Input.h"
#include "flight/ControlHint.h"
#include "flight/FlightSystem.h"
#include "flight/FlightView.h"
#include "progress/SavedProgress.h"
#include "weapons/GameSeams.h"
#include "weapons/WeaponController.h"

namespace CorvaneKit {

void PlayerController::Reflect(engine::Fields<PlayerController>& f) {
  f.Field("Active", &PlayerController::Active);
  f.Field("SimpleControl", &PlayerController::SimpleControl);
  f.Field("Acceleration", &PlayerController::Acceleration);
  f.Field("AccelerationSensitivity", &PlayerController::AccelerationSensitivity);
  f.Field("ShowHowto", &PlayerController::ShowHowto);
  f.Field("skin", &PlayerController::skin);
  f.Field("StickSteering", &PlayerController::StickSteering);
  f.Field("StickTurnRate", &PlayerController::StickTurnRate);
  f.Method("Shoot", &PlayerController::Shoot);
}

void PlayerController::Awake() { CorvaneGame::playerController = this; }

void PlayerController::Start() {
  flight = GetComponent<FlightSystem>();
  View = engine::FindObjectOfType<FlightView>();
  // Built once from the screen size of this moment; integer half of the width.
  const int w = engine::Screen::width(), h = engine::Screen::height();
  const float half = static_cast<float>(w / 2), fh = static_cast<float>(h);
  const std::string& owner = gameObject().name;
  controllerTouch.emplace(engine::Rect{0, 0, half, fh - 100}, "steer", owner);
  fireTouch.emplace(engine::Rect{half, 0, half, fh}, "fire", owner);
  switchTouch.emplace(engine::Rect{0, fh - 100, half, 100}, "switch", owner);
  sliceTouch.emplace(engine::Rect{0, 0, half, 50}, "throttle", owner);
  stickTouch.emplace(engine::Rect{0, 0, half, fh - 100}, engine::Rect{0, 0, half, 50}, TouchStick::RadiusFor(fh),
                     "stick", owner);
  if (const int mode = progress::Read(progress::Steering); mode >= 0) StickSteering = mode == progress::steering::Stick;
}

void PlayerController::Update() {
  if (flight && Active) touchController();
}

void PlayerController::touchController() {
  FlightSystem& f = *flight;
  const float dt = engine::Time::deltaTime();
  const float s = AccelerationSensitivity;
  f.SimpleControl = SimpleControl;
  if (Acceleration) {
    const engine::Vector3 a = engine::Input::acceleration();
    const engine::Vector2 axis{a.x * s, (a.y + 0.3f) * 0.5f * s};
    f.FixedX = false;
    f.FixedY = false;
    f.FixedZ = true;
    f.AxisControl(axis);
    f.yaw = f.yaw + dt * axis.x * f.SpeedYaw;
  } else if (StickSteering) {
    stickSteer(f, dt, s);
  } else {
    f.FixedX = true;
    f.FixedY = false;
    f.FixedZ = true;
    const engine::Vector2 d = controllerTouch->OnDragDirection(true);  // pixels, y down
    const engine::Vector2 c = d.magnitude() > 1.0f ? d.normalized() : d;
    // Dragging toward the top of the screen gives a positive vertical axis: nose down.
    const engine::Vector2 axis{c.x * s * 0.7f, -c.y * s * 0.7f};
    f.AxisControl(axis);
    f.yaw = f.yaw + c.x * s * 0.3f * dt * f.SpeedYaw;
  }
  // The strip is a slider: only its slideVal matters, and it keeps its value after the finger lifts.
  sliceTouch->OnDragDirection(true);
  f.SpeedUp(sliceTouch->slideVal.x);
  if (fireTouch->OnTouchPress() && f.WeaponControl) f.WeaponControl->LaunchWeapon();
  // Polled like the others; no action is bound to it (a press would cycle weapons every frame).
  switchTouch->OnTouchPress();
  // The named buttons of keyboards, controllers and the level's interface: one switch per release.
  if (engine::Input::GetButtonUp("SwitchWeapon") && f.WeaponControl) f.WeaponControl->SwitchWeapon();
  if (engine::Input::GetButtonUp("SwitchCameras") && View) View->SwitchCameras();
}

void PlayerController::stickSteer(FlightSystem& f, float dt, float s) {
  f.FixedX = true;
  f.FixedY = false;
  f.FixedZ = true;
  stickTouch->update();
  const engine::Vector2 c = stickTouch->deflection();  // y down, length 1 at most
  // The drag's axis for the bank and pitch the jet shows, then a held turn: the heading rate is
  // set from the deflection at once (degrees a physics tick) instead of building up while the
  // finger moves, so a held stick turns at a steady rate and letting go stops the turn.
  const engine::Vector2 axis{c.x * s * 0.7f, -c.y * s * 0.7f};
  f.AxisControl(axis);
  f.yaw = c.x * StickTurnRate * engine::Time::fixedDeltaTime();
  // The nose follows the stick within a few tenths of a second, with authority growing with speed
  // as the drag's does.
  const float n = std::clamp(f.VelocitySpeed / (2.0f * std::max(f.SpeedTakeoff, 1e-3f)), 0.0f, 1.0f);
  const float pitchTo = std::clamp(axis.y, -f.LimitAxisControl.y, f.LimitAxisControl.y) * f.SpeedPitch;
  f.pitch = f.pitch + (pitchTo - f.pitch) * (1.0f - std::exp(-6.0f * n * std::max(dt, 0.0f)));
}

void PlayerController::OnGUI() {
  if (!ShowHowto) return;
  if (skin) engine::GUI::setSkin(*skin);
  if (engine::GUI::Button({20, 150, 200, 40}, Acceleration ? "Gyroscope True" : "Gyroscope False"))
    Acceleration = !Acceleration;
  if (engine::GUI::Button({20, 200, 200, 40}, "Change View"))
    if (View) View->SwitchCameras();
  if (engine::GUI::Button({20, 250, 200, 40}, "Change Weapons"))
    if (flight && flight->WeaponControl) flight->WeaponControl->SwitchWeapon();
  if (engine::GUI::Button({20, 300, 200, 40}, SimpleControl ? "Simple Control True" : "Simple Control False"))
    if (flight) SimpleControl = !SimpleControl;
  engine::GUI::Label({20, 350, 500, 40}, ControlHint(engine::Input::lastDevice()));
}

void PlayerController::Shoot() {
  if (flight && flight->WeaponControl) flight->WeaponControl->LaunchWeapon();
}

CORVANE_COMPONENT(PlayerController)

}  // namespace CorvaneKit
