#pragma once
// What the screen shows, as data: every element of the last GUI pass and of the active retained
// UI in the order the window draws them (back to front), in device pixels. The window's painter
// and this list share the mapping from logical pixels and the font sizes, so a layout can be
// checked without pixels (the run report's `gui` list, layout tests).
#include <string>
#include <vector>

#include "engine/gui/Gui.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"

namespace engine {

class World;
struct ScreenState;

namespace gui {

/// A style's font size (0: the default) in device pixels.
float fontPx(const GUIStyle& style, const ScreenState& screen);
/// The GUI pass's drawing matrix (logical pixels) as it acts on device pixels.
Matrix4x4 deviceMatrix(const Matrix4x4& logical, const ScreenState& screen);

struct Element {
  std::string kind;  ///< button, label, texture, box (GUI pass); image, text, slider, button (retained); zone
  Rect rect;         ///< device pixels, top-left origin; a turned element's bounding box
  std::string owner; ///< the name of the object whose behaviour drew it, or that holds the widget
  std::string text;
  float fontPx = 0;  ///< device pixels, for elements with text
  bool tap = false;  ///< a tap on it reaches a control (a button or a touch zone)
};

/// Touch zones polled this frame first (they lie under everything), then the retained widgets
/// of the game's layers, the GUI pass, and the overlay's widgets (ads) on top.
std::vector<Element> layout(World& world);

}  // namespace gui
}  // namespace engine
