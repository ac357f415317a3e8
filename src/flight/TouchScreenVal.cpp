/*
 * Both polls, OnTouchPress and OnDragDirection, walk this frame's touches, skip those on a control
 * or outside the zone, and refresh slideVal from the rest. The drag anchor, in contrast, lives
 * between frames and is moved by OnDragDirection alone, so how often that is called shapes its
 * result.
 */
#include "flight/TouchScreenVal.h"

#include <utility>

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"

namespace CorvaneKit {

TouchScreenVal::TouchScreenVal(engine::Rect position, std::string name, std::string owner)
    : AreaTouch(position), slideVal{position.x, position.y}, name_(std::move(name)), owner_(std::move(owner)) {}

void TouchScreenVal::noteShown() const {
  if (engine::World* w = engine::World::current()) w->gui().noteZone(this, AreaTouch, name_, owner_);
}

bool TouchScreenVal::contains(engine::Vector2 p) const {
  // All four edges inclusive.
  return p.x >= AreaTouch.xMin() && p.x <= AreaTouch.xMax() && p.y >= AreaTouch.yMin() && p.y <= AreaTouch.yMax();
}

void TouchScreenVal::updateSlide(engine::Vector2 p) {
  // Divided by the far edges, not the size. A far edge at 0 (an empty zone at the origin) would
  // give 0 / 0; that fraction reads 0.
  const float xMax = AreaTouch.xMax(), yMax = AreaTouch.yMax();
  // In a zone from x = 100 to 400, a finger on the right edge reads (400 - 100) / 400 = 0.75. Only
  // a zone starting at 0 reaches 1.
  slideVal.x = xMax != 0 ? (p.x - AreaTouch.xMin()) / xMax : 0.0f;
  slideVal.y = yMax != 0 ? (p.y - AreaTouch.yMin()) / yMax : 0.0f;
}

bool TouchScreenVal::OnTouchPress() {
  noteShown();
  bool result = false;
  const int count = engine::Input::touchCount();
  for (int i = 0; i < count; ++i) {
    const engine::Touch t = engine::Input::GetTouch(i);
    if (t.onControl || !contains(t.position)) continue;
    updateSlide(t.position);
    if (t.phase == engine::TouchPhase::Began || t.phase == engine::TouchPhase::Stationary) result = true;
  }
  return result;
}

engine::Vector2 TouchScreenVal::OnDragDirection(bool fixdrag) {
  noteShown();
  engine::Vector2 result{0, 0};
  const int count = engine::Input::touchCount();
  const float h = static_cast<float>(engine::Screen::height());
  for (int i = 0; i < count; ++i) {
    const engine::Touch t = engine::Input::GetTouch(i);
    if (t.onControl || !contains(t.position)) continue;
    updateSlide(t.position);
    const engine::Vector2 q{t.position.x, h - t.position.y};
    if (t.phase == engine::TouchPhase::Began) {
      // A new finger: the anchor jumps to it, no drag yet.
      controllerPositionNext = q;
      controllerPositionTemp = q;
    } else {
      // All fingers share the one anchor, and the last one in the list that has not just begun
      // sets the result.
      controllerPositionNext = q;
      result = {controllerPositionNext.x - controllerPositionTemp.x, controllerPositionNext.y - controllerPositionTemp.y};
      // After a jump of 8 pixels a finger then held still reads 8, 4, 2 over successive polls.
      // Without fixdrag the anchor stays where the finger came down, and it would keep reading 8.
      if (fixdrag) controllerPositionTemp = engine::Vector2::Lerp(controllerPositionTemp, controllerPositionNext, 0.5f);
    }
  }
  return result;
}

}  // namespace CorvaneKit
