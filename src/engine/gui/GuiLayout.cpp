/*
 * Builds one back-to-front list of what is on screen by joining three sources: polled touch zones,
 * retained widgets and the commands of the last GUI pass. layout appends them in drawing order,
 * calling addWidgets once for the layers below the GUI pass and once for the overlay above it.
 * Logical rectangles and font sizes become device pixels through the world's ScreenState, and the
 * recorder is only read, so the GUI pass must have run first.
 */
#include "engine/gui/GuiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UiWidgets.h"

namespace engine::gui {

namespace {
constexpr float kDefaultFontSize = 20;  // a style's size 0, in logical pixels: 10.8 points on the smallest phone

// Takes the extremes of all four mapped corners, since a turn can make any corner the leftmost or
// topmost: a 40 by 20 rect turned a quarter becomes 20 by 40.
Rect boundsUnder(const Matrix4x4& m, Rect r) {
  const Vector2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}};
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Vector2 c : corners) {
    Vector3 p = m.MultiplyPoint3x4({c.x, c.y, 0});
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

const char* kindName(GuiCommand::Kind k) {
  switch (k) {
    case GuiCommand::Kind::Label: return "label";
    case GuiCommand::Kind::Button: return "button";
    case GuiCommand::Kind::Box: return "box";
    case GuiCommand::Kind::Texture: return "texture";
    default: return nullptr;  // state changes draw nothing
  }
}

// Appends the live, enabled widgets of either the overlay layer or all the others; a widget of
// none of the four kinds below is skipped.
void addWidgets(World& world, bool overlay, const std::vector<UIWidget*>& targets, std::vector<Element>& out) {
  const ScreenState& s = world.screen;
  for (GameObject* g : ui::drawOrder(world)) {  // prompts and notices in front, as they are drawn
    if (!g->activeInHierarchy() || g->destroyPending()) continue;
    if ((g->layer == GameObject::kOverlayLayer) != overlay) continue;
    for (const auto& comp : g->components()) {
      auto* w = dynamic_cast<UIWidget*>(comp.get());
      if (!w || !w->enabled || w->destroyPending()) continue;
      Element e;
      e.rect = w->screenRect(s);
      e.owner = g->name;
      if (auto* t = dynamic_cast<UIText*>(w)) {
        e.kind = "text";
        e.text = t->text;
        e.fontPx = ui::textFontPx(*t, s);
      } else if (dynamic_cast<UISlider*>(w)) {
        e.kind = "slider";
      } else if (dynamic_cast<UIImage*>(w)) {
        e.kind = "image";
      } else if (auto* b = dynamic_cast<UIButton*>(w)) {
        e.kind = "button";
        e.text = b->text;
        if (!b->text.empty()) e.fontPx = ui::buttonFontPx(e.rect.height, e.rect.width, b->text);
        // Only a button a tap at its centre reaches: not one under a modal backdrop.
        e.tap = ui::topTargetAt(world, targets, w->logicalRect(s).center()) == b;
      } else {
        continue;
      }
      out.push_back(std::move(e));
    }
  }
}
}  // namespace

float fontPx(const GUIStyle& style, const ScreenState& s) {
  // A style of size 0 at scale 2 gives 20 * 2 = 40 device pixels.
  return (style.fontSize > 0 ? static_cast<float>(style.fontSize) : kDefaultFontSize) * s.scale;
}

// Goes from device to logical pixels, applies the matrix there and comes back, so pivots and moves
// keep their meaning: at scale 2, a logical move of 5 becomes 10 device pixels whatever the
// safe-area offset.
Matrix4x4 deviceMatrix(const Matrix4x4& m, const ScreenState& s) {
  const Matrix4x4 toDevice = Matrix4x4::Translate({s.safe.left, s.safe.top, 0}) *
                             Matrix4x4::TRS({}, Quaternion::identity(), {s.scale, s.scale, 1});
  return toDevice * m * toDevice.inverse();
}

std::vector<Element> layout(World& world) {
  std::vector<Element> out;
  const ScreenState& s = world.screen;
  const GuiRecorder& rec = world.gui();
  for (const GuiZone& z : rec.zones()) {
    Element e;
    e.kind = "zone";
    e.rect = s.toDevice(z.rect);
    e.owner = z.owner;
    e.text = z.name;
    e.tap = !world.input().suppressed();
    out.push_back(std::move(e));
  }
  // Gathered once, so both addWidgets calls judge taps against the same targets, overlay included.
  const std::vector<UIWidget*> targets = ui::tapTargets(world);
  addWidgets(world, false, targets, out);
  for (const GuiCommand& c : rec.commands()) {
    const char* kind = kindName(c.kind);
    if (!kind) continue;
    Element e;
    e.kind = kind;
    // The matrix works in logical pixels, so it must be applied before the change to device
    // pixels.
    e.rect = s.toDevice(boundsUnder(c.matrix, c.rect));
    e.owner = c.owner;
    e.text = c.text;
    if (!c.text.empty()) e.fontPx = fontPx(c.style, s);
    e.tap = c.kind == GuiCommand::Kind::Button;
    out.push_back(std::move(e));
  }
  addWidgets(world, true, targets, out);
  return out;
}

}  // namespace engine::gui
