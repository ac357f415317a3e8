// Rounded boxes (a fill and an outline) drawn as one quad each, their shape worked out per pixel.
//
// ImGui draws a rounded box as a fan of slivers from one corner, a one-pixel fringe for its
// anti-aliased edge and three strips for an outline: over a hundred long, thin triangles for a
// button. A software rasteriser shades every 4x4 block each triangle touches, so those slivers cost
// several times the box's area. Here a box is one quad (a little larger than the box, for the
// outline's outer fringe) whose fragment shader gives the same coverage ImGui's geometry does: the
// fill's edge ramps over the pixel across it, the outline's centre line runs half a pixel inside
// the edge with a one-pixel fringe on each side, and the outline is composited over the fill.
//
// The quad's vertices carry the box's index in their colour and the position relative to the box's
// centre (device pixels) in their texture coordinates; the shape and colours sit in a table the
// frame uploads as uniforms. The quad uses BoxTexture() as its texture, so batching keeps its
// place in the drawing order like any other state.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <vector>

namespace engine::window {

class GuiBoxes {
 public:
  static constexpr int kMaxBoxes = 64;  // per frame; 3 vec4 uniforms each, within GLES's 256
  static constexpr int kFloatsPerBox = 12;

  // The texture a box quad's draw command names; never a GL texture's name.
  static ImTextureID BoxTexture() { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(-1)); }

  void Clear() { table_.clear(); }
  // Adds a box from `a` to `b` (device pixels) with corners of `rounding`, filled with `fill` and
  // outlined with `line` `thickness` wide: what AddRectFilled and then AddRect draw. The vertices
  // may be moved afterwards (the GUI's matrix, the pixel-to-ImGui scale): the shape follows them.
  // False, drawing nothing, when the frame's table is full.
  bool Add(ImDrawList& list, ImVec2 a, ImVec2 b, ImU32 fill, float rounding, ImU32 line, float thickness);

  int Count() const { return static_cast<int>(table_.size()) / kFloatsPerBox; }
  // Per box: half width, half height, corner rounding (before ImGui's clamp to the size), outline
  // thickness, in device pixels; the fill's colour; the outline's colour (straight alpha, 0..1).
  const float* Table() const { return table_.data(); }

 private:
  std::vector<float> table_;
};

}  // namespace engine::window
