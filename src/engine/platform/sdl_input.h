// SDL input into the engine's input state, raw: what each device did, under the engine's names.
//
// - Fingers of a touch screen become touches (several at once); the mouse's left button is
//   finger 0. A press released near where it came down is also a click, which GUI and UI buttons
//   hit-test. Positions are drawable pixels with the origin at the bottom-left.
// - Keys are held under their usual names ("LeftArrow", "Space", "A", "Alpha1", "F1", …); Escape
//   and the device's back key both arrive as "Escape". A notch of the mouse wheel is the key
//   "WheelUp" or "WheelDown" pressed for one frame.
// - Tilt: the device's accelerometer where SDL has one (or a reading handed in, such as a
//   browser's motion events), in g in the screen's frame.
// - Keys, a game controller's buttons and axes reach the input state's mapper, which the game
//   registers to turn them into its controls (see engine/input/InputMapper.h); once a frame the
//   mapper may set the tilt instead of the sensor.
// - Cursor visibility and lock follow the engine's cursor state.
#pragma once

#include <SDL2/SDL.h>

#include "engine/core/ScreenState.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class InputState;
}

namespace engine::window {

struct ViewMetrics {
  int drawableW = 1280, drawableH = 720;  // device pixels
  int windowW = 1280, windowH = 720;      // units of SDL mouse events
  engine::ScreenState screen;             // the logical screen over the drawable (touch positions)
};

class SdlInput {
 public:
  SdlInput() = default;
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Opens game controllers and the accelerometer where SDL has them (each is optional).
  void Open();
  void Close();

  void Handle(const SDL_Event& e, engine::InputState& in, const ViewMetrics& vm);
  /// The view that Frame's mapped devices measure in (the window sets it every frame).
  void SetView(const ViewMetrics& vm) { lastView_ = vm; }
  // Once per frame before the engine's frame: the mapper's frame, tilt, cursor state.
  void Frame(engine::InputState& in, float realDelta, SDL_Window* window);
  // Interactive play begins (scripted runs skip it, so they match headless runs): tells the mapper.
  void Begin(engine::InputState& in);
  // Lifts every finger (focus lost, window hidden) so nothing stays pressed.
  void ReleaseAll(engine::InputState& in);

  // "" for keys the game has no name for.
  static std::string KeyName(SDL_Keycode key);
  // The engine's names of a controller's buttons and axes (engine/input/DeviceNames.h); "" for none.
  static std::string_view PadButtonName(int button);
  static std::string_view PadAxisName(int axis);
  // Mouse/window units to engine pixels, origin bottom-left.
  static engine::Vector2 FromWindow(float x, float y, const ViewMetrics& vm);
  /// A device-frame reading turned into the screen's frame (x right, y up as the player sees it),
  /// so tilt steers the same way whichever way the phone is turned.
  static engine::Vector3 ToScreenFrame(engine::Vector3 device, SDL_DisplayOrientation orientation);
  // A touch's normalised position (0..1 from the top-left) to engine pixels, origin bottom-left.
  static engine::Vector2 FromNormalized(float x, float y, const ViewMetrics& vm);

  /// A reading from a sensor SDL does not know (a browser's motion events), in g, screen frame.
  void SetSensorTilt(engine::Vector3 g) { sensorTilt_ = g; }
  bool HasAccelerometer() const { return accel_ != nullptr; }
  /// The game controllers open now (their rumble motors play vibration pulses).
  const std::vector<SDL_GameController*>& Pads() const { return pads_; }

 private:
  struct Press {
    int id;
    engine::Vector2 down;
    engine::Vector2 last;
  };
  void Lift(Press p, engine::InputState& in, const ViewMetrics& vm, bool click);

  std::map<std::pair<SDL_TouchID, SDL_FingerID>, Press> touches_;
  std::optional<Press> mouse_;
  ViewMetrics lastView_;
  SDL_Sensor* accel_ = nullptr;
  std::optional<engine::Vector3> sensorTilt_;
  std::vector<SDL_GameController*> pads_;
  bool subsystems_ = false;
  int cursorShown_ = -1;   // what was last applied, so SDL is only called on change
  int cursorGrabbed_ = -1;
};

}  // namespace engine::window
