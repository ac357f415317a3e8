#pragma once
// Scene data for GUI styles and skins:
//   {"fontSize": 24, "alignment": "MiddleCenter", "fontStyle": "Bold", "textColor": [1, 1, 1],
//    "wordWrap": false, "background": "white"}
//   skin: {"label": STYLE, "button": STYLE, "box": STYLE}
#include "engine/core/Registry.h"
#include "engine/gui/Gui.h"

namespace engine {

namespace fieldio {
void read(const json& j, GUIStyle& v);
void read(const json& j, GUISkin& v);
}  // namespace fieldio

template <>
struct FieldCodec<GUIStyle> {
  static void read(GUIStyle& out, const json& j, FieldContext&) { fieldio::read(j, out); }
  static void copy(GUIStyle& dst, const GUIStyle& src, const CloneMap&) { dst = src; }
};
template <>
struct FieldCodec<GUISkin> {
  static void read(GUISkin& out, const json& j, FieldContext&) { fieldio::read(j, out); }
  static void copy(GUISkin& dst, const GUISkin& src, const CloneMap&) { dst = src; }
};

}  // namespace engine
