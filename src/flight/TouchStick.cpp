#include "flight/TouchStick.h"

#include <algorithm>
#include <utility>

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"

namespace CorvaneKit {

namespace {
bool inside(const engine::Rect& r, engine::Vector2 p) {
  return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}
}  // namespace

TouchStick::TouchStick(engine::Rect area, engine::Rect excluded, float radius, std::string name, std::string owner)
    : area_(area), excluded_(excluded), radius_(radius > 0 ? radius : 1.0f), name_(std::move(name)), owner_(std::move(owner)) {}

void TouchStick::update() {
  // Read this frame: the zone is in this frame's layout.
  if (engine::World* w = engine::World::current()) w->gui().noteZone(this, area_, name_, owner_);
  const int count = engine::Input::touchCount();
  bool seen = false;
  for (int i = 0; i < count; ++i) {
    const engine::Touch t = engine::Input::GetTouch(i);
    const bool over = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
    if (finger_ && t.fingerId == *finger_) {
      // The owning finger steers wherever it goes, even out of the rectangle, until it lifts.
      if (over) {
        finger_.reset();
      } else {
        position_ = t.position;
        seen = true;
      }
    } else if (!finger_ && t.phase == engine::TouchPhase::Began && !t.onControl && inside(area_, t.position) &&
               !inside(excluded_, t.position)) {
      finger_ = t.fingerId;
      centre_ = position_ = t.position;
      seen = true;
    }
  }
  if (!seen) finger_.reset();  // a finger the list lost counts as lifted
  deflection_ = {0, 0};
  if (!finger_) return;
  engine::Vector2 d{(position_.x - centre_.x) / radius_, -(position_.y - centre_.y) / radius_};  // y down
  const float len = d.magnitude();
  if (len <= kDeadZone) return;
  // Past the dead zone the stick reads from 0, so small deflections stay fine.
  const float scaled = (std::min(len, 1.0f) - kDeadZone) / (1.0f - kDeadZone);
  deflection_ = d * (scaled / len);
}

}  // namespace CorvaneKit
