#pragma once
// The immediate-mode GUI pass. Behaviours call GUI::… in their GUI hook; every call is recorded
// as a command (tests read the list, the window layer draws it). Coordinates are logical pixels
// (engine/core/ScreenState.h) with the origin at the top-left, y down. Button presses come from the
// frame's taps and clicks. Each command keeps the name of the object whose hook drew it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

struct GUIStyle {
  int fontSize = 0;  ///< 0 = the default size
  TextAnchor alignment = TextAnchor::UpperLeft;
  FontStyle fontStyle = FontStyle::Normal;
  Color textColor = Color::white();
  bool wordWrap = false;
  Texture background;
  bool operator==(const GUIStyle&) const = default;
};

struct GUISkin {
  GUIStyle label;
  GUIStyle button = centred(20, TextAnchor::MiddleCenter);  // logical pixels: 10.8 points on the smallest phone
  GUIStyle box = centred(0, TextAnchor::UpperCenter);
  static GUIStyle centred(int size, TextAnchor a) {
    GUIStyle s;
    s.fontSize = size;
    s.alignment = a;
    return s;
  }
  bool operator==(const GUISkin&) const = default;
};

struct GuiCommand {
  enum class Kind { Label, Button, Box, Texture, Color, Matrix, Skin } kind = Kind::Label;
  Rect rect;
  std::string text;
  Texture texture;
  Rect texCoords{0, 0, 1, 1};
  bool hasTexCoords = false;
  ScaleMode scaleMode = ScaleMode::StretchToFill;
  GUIStyle style;
  Color color;      ///< the GUI colour in force
  Matrix4x4 matrix; ///< the drawing matrix in force
  bool pressed = false;  ///< buttons: whether this frame's tap hit it
  std::string owner;     ///< the name of the object whose GUI hook recorded it
};

/// A touch zone polled in the frame: not drawn, but a control the layout shows.
struct GuiZone {
  const void* key = nullptr;  ///< the zone's identity (one entry per zone a frame)
  Rect rect;                  ///< logical pixels, top-left origin
  std::string name, owner;
};

class GuiRecorder {
 public:
  /// Starts a pass: clears the list and resets colour, matrix and skin.
  void begin(int screenWidth, int screenHeight, std::vector<Vector2> clicksTopLeft);
  /// Before each behaviour's GUI hook: colour, drawing matrix and active skin go back to white,
  /// identity and the default skin, so one hook's rotation or tint never turns another's drawing.
  /// Changes made to the default skin's styles stay (it is one skin shared by every hook).
  void beginHook(std::string_view owner = {});
  const std::vector<GuiCommand>& commands() const { return commands_; }
  std::vector<GuiCommand>& commands() { return commands_; }

  void label(Rect r, std::string_view text, const GUIStyle* style);
  bool button(Rect r, std::string_view text, const Texture* tex, const GUIStyle* style);
  void box(Rect r, std::string_view text, const GUIStyle* style);
  void texture(Rect r, const Texture& t, ScaleMode mode, const Rect* texCoords);
  Color color() const { return color_; }
  void setColor(Color c);
  const Matrix4x4& matrix() const { return matrix_; }
  void setMatrix(const Matrix4x4& m);
  /// The active skin: the default skin, or the copy a hook made active with setSkin.
  GUISkin& skin() { return usingDefault_ ? defaultSkin_ : skin_; }
  void setSkin(const GUISkin& s);
  const GUISkin& defaultSkin() const { return defaultSkin_; }

  /// A touch zone polled this frame (`rect` in touch coordinates: logical pixels, origin
  /// bottom-left). The next pass reports it; polling it again in the frame changes nothing.
  void noteZone(const void* key, Rect touchRect, std::string_view name, std::string_view owner);
  /// The zones polled in the frame of the last pass.
  const std::vector<GuiZone>& zones() const { return zones_; }

  /// Whether a point (logical pixels, top-left origin) lies on a button of the last pass.
  bool buttonAt(Vector2 p) const;

  /// All recorded label and button texts, in order (handy in tests).
  std::vector<std::string> texts() const;

 private:
  bool hit(Rect r) const;
  /// Appends a command of the kind with the colour and matrix in force, every other field reset.
  GuiCommand& add(GuiCommand::Kind k, Rect r);
  std::vector<GuiCommand> commands_;
  std::vector<GuiCommand> spare_;  ///< the previous pass's commands, storage for this one
  std::vector<Vector2> clicks_;
  std::vector<GuiZone> zones_, pendingZones_;
  std::string owner_;
  Color color_ = Color::white();
  Matrix4x4 matrix_;
  GUISkin skin_;
  GUISkin defaultSkin_;
  bool usingDefault_ = true;
};

/// Static access for behaviours' GUI hooks.
struct GUI {
  static void Label(Rect r, std::string_view text);
  static void Label(Rect r, std::string_view text, const GUIStyle& style);
  static bool Button(Rect r, std::string_view text);
  static bool Button(Rect r, std::string_view text, const GUIStyle& style);
  static bool Button(Rect r, const Texture& tex);
  static void Box(Rect r, std::string_view text);
  static void DrawTexture(Rect r, const Texture& tex, ScaleMode mode = ScaleMode::StretchToFill);
  static void DrawTextureWithTexCoords(Rect r, const Texture& tex, Rect texCoords);
  static Color color();
  static void setColor(Color c);
  static Matrix4x4 matrix();
  static void setMatrix(const Matrix4x4& m);
  static GUISkin& skin();
  static void setSkin(const GUISkin& s);
};

struct GUIUtility {
  /// Rotates the drawing matrix by `angle` degrees (clockwise on screen) about a GUI-space point.
  static void RotateAroundPivot(float angle, Vector2 pivot);
  static void ScaleAroundPivot(Vector2 scale, Vector2 pivot);
};

}  // namespace engine
