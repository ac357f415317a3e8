#pragma once
// Retained UI widgets on panel objects: text, slider, image and button. Their rectangles are in a
// 1920x1080 reference canvas (origin top-left, y down); a panel is shown when its object is active.
// The canvas keeps its proportions on every screen: it is the logical screen's 1280x720 layout box
// at 1.5 canvas units a logical pixel, so its size in points follows the screen's physical size in
// both directions (never stretched by one of them). On a screen of another shape the spare logical
// pixels go where each widget's `anchor` says ([0, 0] keeps it at the top-left of the screen,
// [1, 0] the top-right, the default [0.5, 0.5] centres it); with `anchorMax` its far edges follow
// another anchor, so it stretches (an area that matches a touch zone: [0, 0] to [0.5, 1] spans the
// left half). A `stretch` widget (a backdrop) maps the canvas onto the whole device screen, the
// safe area's insets included.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

template <class T>
class Fields;

class World;
class GameObject;
struct ScreenState;

class UIWidget : public Component {
 public:
  bool enabled = true;
  Rect rect{0, 0, 160, 30};  ///< reference canvas pixels
  Color color = Color::white();
  Vector2 anchor{0.5f, 0.5f};  ///< where the spare room of a wider or taller screen goes
  /// The far edges' anchor where it differs from `anchor` (a negative part: the same): the widget
  /// then stretches along that axis, each edge keeping its distance from its own anchor.
  Vector2 anchorMax{-1, -1};
  bool stretch = false;        ///< maps the canvas onto the whole device screen instead
  bool isEnabledFlag() const override { return enabled; }
  void setEnabled(bool e) { enabled = e; }
  /// The rectangle in logical pixels (top-left origin).
  Rect logicalRect(const ScreenState& screen) const;
  /// The rectangle in device pixels (top-left origin).
  Rect screenRect(const ScreenState& screen) const;
};

class UIText : public UIWidget {
 public:
  static void Reflect(Fields<UIText>& f);
  std::string text;
  int fontSize = 32;
  int alignment = 0;  ///< a TextAnchor value
};

class UISlider : public UIWidget {
 public:
  static void Reflect(Fields<UISlider>& f);
  float value = 0;
  float minValue = 0;
  float maxValue = 1;
  void setValue(float v);
};

class UIImage : public UIWidget {
 public:
  static void Reflect(Fields<UIImage>& f);
  Sprite sprite;
  float fillAmount = 1;
  /// Takes taps: a modal panel's backdrop keeps them from the buttons drawn below it.
  bool raycastTarget = false;
};

/// A button bound to an operation by name on a target object ("no receiver required" is not
/// assumed: a binding that reaches nothing is logged).
class UIButton : public UIWidget {
 public:
  static void Reflect(Fields<UIButton>& f);
  std::string text;
  Ref<GameObject> target;  ///< the object whose behaviours receive the call
  std::string method;      ///< a registered operation with no argument, or with an int argument
  bool hasIntArgument = false;
  int intArgument = 0;
  bool interactable = true;
  /// A named on-screen button of the touch controls: a click reports this name released in the
  /// frame (Input::GetButtonUp) instead of calling an operation.
  std::string touchButton;

  /// What a click does: calls the bound operation, or releases the named touch button.
  void Click();
  int clicks() const { return clicks_; }

 private:
  int clicks_ = 0;
};

namespace ui {
/// Reference canvas units in one logical pixel.
inline constexpr float kCanvasPerLogical = 1.5f;
/// Device pixels per reference canvas unit (the factor for a text's font size).
float canvasScale(const ScreenState& screen);
/// A text's font size in device pixels.
float textFontPx(const UIText& t, const ScreenState& screen);
/// The caption size of a button (device pixels), as the window draws it: 0.42 of its height, made
/// smaller where the caption would not fit 90% of its width (a width from typical glyph advances).
float buttonFontPx(float heightPx, float widthPx, std::string_view caption);
/// Buttons and tap-taking images that can take a tap now, in drawing order (the last on top).
std::vector<UIWidget*> tapTargets(World& world);
/// The widget of `targets` a tap at this logical point (top-left origin) reaches, or nullptr.
UIWidget* topTargetAt(World& world, const std::vector<UIWidget*>& targets, Vector2 topLeft);
/// Sends this frame's taps to the topmost interactable button under each (input step).
void dispatchClicks(World& world);
/// Clicks the first active, interactable button whose object has this name (tests, tools).
bool clickButton(World& world, const std::string& objectName);
/// Where to tap (touch pixels, origin bottom-left) to press the topmost active, interactable
/// retained button whose object name or caption is `name`. gui::findPressable also looks at the
/// buttons of the last GUI pass.
std::optional<Vector2> findPressableWidget(World& world, const std::string& name);
/// The text of every active retained text, by object name (a repeated name takes its path).
std::map<std::string, std::string> activeTexts(World& world);
}  // namespace ui

}  // namespace engine
