// Draws the frame's GUI through ImGui's draw lists: first the retained UI widgets of active panels
// (text, slider, image, button; their 1920x1080 reference rectangles scaled to the screen), then the
// GUI pass record on top (labels in their style's alignment and font size, buttons, boxes,
// textures with scale modes and texture coordinates, the GUI colour, and the drawing matrix, so
// rotation about a pivot turns whatever was drawn under it).
//
// The GUI pass records logical pixels; everything is laid out here in device pixels, top-left
// origin (the screen's mapping), and `pixelScale` converts to ImGui's units (window units on
// high-DPI screens).
#pragma once

#include "engine/gui/Gui.h"
#include "engine/core/ScreenState.h"
#include "engine/math/Vector2.h"

struct ImDrawList;

namespace engine {
class World;
}

namespace engine::window {

class GuiContext;
class TextureCache;

struct Pointer {
  engine::Vector2 position;  // screen pixels, top-left origin
  bool down = false;
};

class GuiPainter {
 public:
  GuiPainter(GuiContext& gui, TextureCache& textures) : gui_(gui), textures_(textures) {}

  // Call between GuiContext::BeginFrame and EndFrame.
  void Draw(engine::World& world, float pixelScale, Pointer pointer);

  // Where text of `size` goes in `r` for an anchor (top-left corner of the text).
  static engine::Vector2 Align(engine::Rect r, engine::Vector2 size, engine::TextAnchor anchor);
  // The drawn rectangle and texture coordinates (ImGui's: v down) for a texture command.
  struct Placement {
    engine::Rect rect;
    engine::Vector2 uv0, uv1;
  };
  static Placement Place(const engine::GuiCommand& c, int textureW, int textureH);


 private:
  /// The widgets of the overlay layer (ads) or of every other layer.
  void DrawWidgets(engine::World& world, bool overlay);
  void DrawCommand(const engine::GuiCommand& c);
  void Text(engine::Rect r, const std::string& text, float fontPx, engine::TextAnchor anchor, engine::Color color,
            bool wrap);
  void Finish(int firstVertex, const engine::Matrix4x4* matrix);

  GuiContext& gui_;
  TextureCache& textures_;
  ImDrawList* dl_ = nullptr;
  float scale_ = 1;
  const engine::ScreenState* screen_ = nullptr;
  Pointer pointer_;
};

}  // namespace engine::window
