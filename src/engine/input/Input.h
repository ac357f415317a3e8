#pragma once
// Input for the frame: the touch list with its five phases, device acceleration, keys, named
// on-screen buttons, pointer and cursor. Fed by the window (SDL) or by an input script; the engine
// turns the events of a frame into phases in the frame's input step.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputMapper.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       ///< pixels, origin bottom-left, y up
  Vector2 deltaPosition;  ///< since the last frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
  bool onControl = false;  ///< touched down on a button: the touch zones beneath it ignore this finger
};

enum class CursorLockMode { None, Locked, Confined };

/// The kind of device the player last used: hints on screen name only its inputs.
enum class InputDevice { Touch, Keys, Pad };

class Log;

/// One input as it was fed to the input state (after clamping), for observers such as a run's
/// recording. Taps are one feed, not a down and an up.
struct InputFeed {
  enum class Kind { Down, Move, Up, Cancel, Tap, Click, Tilt, KeyDown, KeyUp, KeyPress, Button };
  Kind kind = Kind::Down;
  int id = 0;                 ///< Down, Move, Up, Cancel, Tap
  bool deviceFinger = false;  ///< the id came from takeFingerId (a real device or the mapper)
  Vector2 pos;                ///< Down, Move, Tap, Click
  Vector3 tilt;               ///< Tilt, in g
  std::string_view name;      ///< keys and buttons
};

class InputObserver {
 public:
  virtual ~InputObserver() = default;
  virtual void fed(const InputFeed& e) = 0;
};

// Limits at the engine's edge: a sensor or script reading outside them is broken, and one such
// number (3.4e38 g) turns a flight into NaN for the rest of the run.
inline constexpr float kMaxTiltG = 16.0f;           ///< per axis; phone accelerometers read up to ±16 g
inline constexpr float kMaxTouchPixels = 65536.0f;  ///< per axis, either side of the origin

class InputState {
 public:
  /// Where refused or clamped readings are reported (one line each).
  void setLog(Log* log) { log_ = log; }
  /// Told of every input fed from now on (nullptr: none); it must outlive its registration.
  void setObserver(InputObserver* o) { observer_ = o; }

  // --- Feeding (window or script), applied at the next input step. Positions and tilt that are
  // not finite are ignored; finite ones are clamped to the limits above. ---
  void fingerDown(int id, Vector2 pos);
  void fingerMove(int id, Vector2 pos);
  void fingerUp(int id);
  void fingerCancel(int id);
  /// Down now, up at the following input step: a tap.
  void tap(Vector2 pos, int id = 0);
  /// A click of real finger or mouse events (which arrive separately): reaches the buttons only.
  void click(Vector2 pos);
  void setAcceleration(Vector3 g);
  void keyDown(std::string key);
  void keyUp(std::string key);
  /// Pressed for exactly one frame.
  void keyPress(std::string key);
  /// A named on-screen button released this frame.
  void buttonReleased(std::string name);
  /// A named on-screen button released in the current frame (the UI's clicks, after the input step).
  void releaseButtonNow(std::string name) { buttonsUp_.insert(std::move(name)); }
  /// A key press of this frame taken by the engine (the back key that closed a panel or an ad):
  /// the game's queries no longer see it.
  void consumeKeyDown(std::string_view key) {
    if (auto it = pressed_.find(key); it != pressed_.end()) pressed_.erase(it);
  }
  void setMousePosition(Vector2 p);

  /// The device of the latest finger, key or pad input. A finger or key fed here counts as touch or
  /// keys; the platform layer re-notes what a game mapper turned into virtual fingers (a pad's stick
  /// becomes a finger but is still the pad).
  void noteDevice(InputDevice d) { lastDevice_ = d; }
  InputDevice lastDevice() const { return lastDevice_; }

  // --- Real devices (the window's input) ---
  /// The game's mapping of real devices' keys, pads and tilt into its controls; none by default.
  void setMapper(std::unique_ptr<InputMapper> m) { mapper_ = std::move(m); }
  InputMapper* mapper() const { return mapper_.get(); }
  /// An id for a real device's finger or a mapper's virtual one: the lowest free, so the first
  /// finger down is 0 as on a phone. Scripts choose their own ids.
  int takeFingerId();
  void freeFingerId(int id) { deviceIds_.erase(id); }

  /// The input step: derive this frame's phases from what arrived since the last one.
  void beginFrame();
  /// While set (a full-screen ad is up), the game's queries see no touches, keys, buttons or
  /// clicks; the overlay reads the frame's clicks through overlayClicks(). Cleared by beginFrame.
  void setSuppressed(bool s) { suppressed_ = s; }
  bool suppressed() const { return suppressed_; }
  const std::vector<Vector2>& overlayClicks() const { return clicks_; }

  /// Marks a finger that touched down on a button, for as long as it stays down.
  void claimFinger(int id);

  // --- Queries ---
  int touchCount() const { return static_cast<int>(touches().size()); }
  const Touch& touch(int i) const { return touches().at(static_cast<size_t>(i)); }
  const std::vector<Touch>& touches() const { return suppressed_ ? none_ : touches_; }
  Vector3 acceleration() const { return acceleration_; }
  bool key(std::string_view k) const { return !suppressed_ && held_.count(k) > 0; }
  bool keyDownThisFrame(std::string_view k) const { return !suppressed_ && pressed_.count(k) > 0; }
  bool keyUpThisFrame(std::string_view k) const { return !suppressed_ && released_.count(k) > 0; }
  bool buttonUp(std::string_view name) const { return !suppressed_ && buttonsUp_.count(name) > 0; }
  /// Pointer position: the mouse, or the latest touch on touch screens.
  Vector2 mousePosition() const { return mouse_; }
  /// Taps and clicks of this frame, in touch coordinates (GUI buttons and UI widgets hit-test them).
  const std::vector<Vector2>& clicks() const { return suppressed_ ? noClicks_ : clicks_; }

  bool cursorVisible = true;
  CursorLockMode cursorLock = CursorLockMode::None;

 private:
  struct Event {
    enum Kind { Down, Move, Up, Cancel } kind;
    int id;
    Vector2 pos;
  };
  struct Finger {
    Vector2 pos, lastPos;
    bool ended = false;
    bool onControl = false;
  };
  std::vector<Event> events_;
  std::vector<int> deferredUps_;
  // Fingers by id, in id order. A few at most: a flat list, so a finger lifted and put down again
  // (every tap, a bot's every re-grip) costs no heap node.
  std::vector<std::pair<int, Finger>> fingers_;
  Finger* finger(int id);
  // The input step's working lists, kept so a warm frame allocates nothing.
  std::vector<Event> stepEvents_;
  std::vector<int> stepUps_;
  std::vector<std::pair<int, TouchPhase>> stepPhases_;
  std::vector<int> order_;  ///< fingers in the order they touched down
  std::vector<Touch> touches_;
  Vector3 acceleration_{0, 0, -1};
  // Transparent comparison, so the per-frame queries look names up without building strings.
  using NameSet = std::set<std::string, std::less<>>;
  NameSet held_, pressed_, released_, buttonsUp_;
  NameSet pendingDown_, pendingUp_, pendingPress_, pendingButtons_;
  Vector2 mouse_;
  std::vector<Vector2> clicks_, pendingClicks_;
  bool suppressed_ = false;
  InputDevice lastDevice_ = InputDevice::Touch;  ///< phones first: touch until something else is used
  static inline const std::vector<Touch> none_{};
  static inline const std::vector<Vector2> noClicks_{};
  Log* log_ = nullptr;
  InputObserver* observer_ = nullptr;
  std::unique_ptr<InputMapper> mapper_;
  std::set<int> deviceIds_;
  /// False for a position that is not finite; clamps a finite one in place.
  bool admit(Vector2& pos);
  void tell(InputFeed::Kind kind, int id, Vector2 pos = {}) {
    if (observer_) observer_->fed({kind, id, deviceIds_.count(id) > 0, pos, {}, {}});
  }
  void tellName(InputFeed::Kind kind, std::string_view name) {
    if (observer_) observer_->fed({kind, 0, false, {}, {}, name});
  }
};

/// Static access for behaviours (the touch-controls package and the engine's input).
struct Input {
  static int touchCount();
  static Touch GetTouch(int i);
  static Vector3 acceleration();
  static bool GetKeyDown(std::string_view key);
  static bool GetKey(std::string_view key);
  static bool GetKeyUp(std::string_view key);
  /// The touch-controls package's "button released" query for named on-screen buttons.
  static bool GetButtonUp(std::string_view name);
  static Vector2 mousePosition();
  static InputDevice lastDevice();
};

struct Cursor {
  static bool visible();
  static void setVisible(bool v);
  static CursorLockMode lockState();
  static void setLockState(CursorLockMode m);
};

}  // namespace engine
