#include "engine/gui/painter/gui_boxes.h"

#include <algorithm>

namespace engine::window {

namespace {

void PushColour(std::vector<float>& t, ImU32 c) {
  for (int shift : {IM_COL32_R_SHIFT, IM_COL32_G_SHIFT, IM_COL32_B_SHIFT, IM_COL32_A_SHIFT})
    t.push_back(static_cast<float>((c >> shift) & 0xFF) / 255.0f);
}

}  // namespace

bool GuiBoxes::Add(ImDrawList& list, ImVec2 a, ImVec2 b, ImU32 fill, float rounding, ImU32 line, float thickness) {
  if (Count() >= kMaxBoxes) return false;
  if ((line & IM_COL32_A_MASK) == 0 || thickness <= 0) line = 0, thickness = 0;
  if ((fill & IM_COL32_A_MASK) == 0 && line == 0) return true;  // nothing shows
  const int index = Count();
  const float hw = (b.x - a.x) * 0.5f, hh = (b.y - a.y) * 0.5f;
  const ImVec2 centre{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
  table_.insert(table_.end(), {hw, hh, rounding, thickness});
  PushColour(table_, fill);
  PushColour(table_, line);
  // Past the box by the outline's outer fringe (its centre line is half a pixel inside the edge)
  // and the fill's half pixel; the shader gives those pixels no coverage beyond the shape.
  const float m = std::max(1.0f, 0.5f * std::max(thickness, 1.0f)) + 1.0f;
  const ImU32 id = IM_COL32(index & 0xFF, (index >> 8) & 0xFF, 0, 0);
  list.PushTextureID(BoxTexture());
  list.PrimReserve(6, 4);
  const ImDrawIdx base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
  const float x0 = a.x - m, y0 = a.y - m, x1 = b.x + m, y1 = b.y + m;
  list.PrimWriteVtx({x0, y0}, {x0 - centre.x, y0 - centre.y}, id);
  list.PrimWriteVtx({x1, y0}, {x1 - centre.x, y0 - centre.y}, id);
  list.PrimWriteVtx({x1, y1}, {x1 - centre.x, y1 - centre.y}, id);
  list.PrimWriteVtx({x0, y1}, {x0 - centre.x, y1 - centre.y}, id);
  for (int k : {0, 1, 2, 0, 2, 3}) list.PrimWriteIdx(static_cast<ImDrawIdx>(base + k));
  list.PopTextureID();
  return true;
}

}  // namespace engine::window
