// SDL input into the engine's input state.
//
// - Fingers of a touch screen become touches (several at once); the mouse's left button is
//   finger 0. A press released near where it came down is also a click, which GUI and UI buttons
//   hit-test. Positions are drawable pixels with the origin at the bottom-left.
// - Steering keys (arrows or WASD) and a game controller's left stick steer at once: they drag a
//   virtual finger across the left half of the screen (the drag-steering zone), right for right and
//   up the screen (Up, W, stick forward) for nose down, the way a finger would. They also tilt the
//   virtual device, so they steer the same way with "Gyroscope" on.
// - Tilt: the device's accelerometer where SDL has one; otherwise a virtual device held at rest
//   (the player control's neutral pose), tilted by the steering keys or the left stick.
// - Q or the controller's X button releases the named on-screen button "SwitchWeapon"; C or the
//   controller's Y button releases "SwitchCameras".
// - Escape, the device's back key and a controller's Back/Start button arrive as "Escape"; other
//   keys under their usual names ("LeftArrow", "Space", "A", "Alpha1", "F1", …).
// - Space or a controller's A button / right trigger holds a finger on the right half of the
//   screen (the fire zone).
// - Cursor visibility and lock follow the engine's cursor state.
#pragma once

#include <SDL2/SDL.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class InputState;
}

namespace engine::window {

struct ViewMetrics {
  int drawableW = 1280, drawableH = 720;  // pixels the engine sees (screen size)
  int windowW = 1280, windowH = 720;      // units of SDL mouse events
};

class SdlInput {
 public:
  // The device's rest pose in units of gravity: the player control's neutral tilt (A.y = -0.3).
  static constexpr engine::Vector3 kRestTilt{0.0f, -0.3f, -0.9539392f};

  SdlInput() = default;
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Opens game controllers and the accelerometer where SDL has them (each is optional).
  void Open();
  void Close();

  void Handle(const SDL_Event& e, engine::InputState& in, const ViewMetrics& vm);
  // Once per frame before the engine's frame: tilt, cursor state.
  void Frame(engine::InputState& in, float realDelta, SDL_Window* window);
  // Holds the virtual device in its rest pose from the start (interactive play; scripted runs keep
  // the engine's default so they match headless runs).
  void StartAtRest(engine::InputState& in);
  // Lifts every finger (focus lost, window hidden) so nothing stays pressed.
  void ReleaseAll(engine::InputState& in);

  // "" for keys the game has no name for.
  static std::string KeyName(SDL_Keycode key);
  // Mouse/window units to engine pixels, origin bottom-left.
  static engine::Vector2 FromWindow(float x, float y, const ViewMetrics& vm);
  /// A device-frame reading turned into the screen's frame (x right, y up as the player sees it),
  /// so tilt steers the same way whichever way the phone is turned.
  static engine::Vector3 ToScreenFrame(engine::Vector3 device, SDL_DisplayOrientation orientation);
  // A touch's normalised position (0..1 from the top-left) to engine pixels, origin bottom-left.
  static engine::Vector2 FromNormalized(float x, float y, const ViewMetrics& vm);

  engine::Vector3 VirtualTilt() const { return tilt_; }
  /// A reading from a sensor SDL does not know (a browser's motion events), in g, screen frame.
  void SetSensorTilt(engine::Vector3 g) { sensorTilt_ = g; }
  bool HasAccelerometer() const { return accel_ != nullptr; }

 private:
  struct Press {
    int id;
    engine::Vector2 down;
    engine::Vector2 last;
  };
  int AcquireId();
  void Lift(Press p, engine::InputState& in, const ViewMetrics& vm, bool click);
  void SetFire(bool on, engine::InputState& in, const ViewMetrics& vm);

  std::map<std::pair<SDL_TouchID, SDL_FingerID>, Press> touches_;
  std::optional<Press> mouse_;
  std::optional<Press> fire_;
  std::set<int> usedIds_;
  bool spaceFire_ = false, padFire_ = false, triggerFire_ = false;

  bool keyLeft_ = false, keyRight_ = false, keyUp_ = false, keyDown_ = false;
  bool keyA_ = false, keyD_ = false, keyW_ = false, keyS_ = false;
  void Steer(engine::InputState& in, float dt, const ViewMetrics& vm);
  std::optional<Press> steer_;  // the virtual finger of the steering keys and stick
  ViewMetrics lastView_;
  float stickX_ = 0, stickY_ = 0;
  engine::Vector3 tilt_ = kRestTilt;
  bool tilting_ = false;  // held, or still returning to rest
  SDL_Sensor* accel_ = nullptr;
  std::optional<engine::Vector3> sensorTilt_;
  std::vector<SDL_GameController*> pads_;
  bool subsystems_ = false;
  int cursorShown_ = -1;   // what was last applied, so SDL is only called on change
  int cursorGrabbed_ = -1;
};

}  // namespace engine::window
