/*
 * Works out which tagged targets the camera does not show and draws an arrow for each on an
 * ellipse round the screen's centre. The marks are rebuilt from scratch on every call into a
 * buffer the component keeps, and the drawing step then turns the one texture about each mark's
 * centre.
 */
#include "hud/EnemyArrow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/gui/Gui.h"
#include "engine/visual/Camera.h"
#include "hud/FightHudStyle.h"

namespace CorvaneKit {

using engine::Vector2;
using engine::Vector3;

void EnemyArrow::Reflect(engine::Fields<EnemyArrow>& f) {
  f.Field("TargetTag", &EnemyArrow::TargetTag);
  f.Field("Arrow", &EnemyArrow::Arrow);
  f.Field("Range", &EnemyArrow::Range);
  f.Field("MaxArrows", &EnemyArrow::MaxArrows);
  f.Field("Size", &EnemyArrow::Size);
  f.Field("Ellipse", &EnemyArrow::Ellipse);
  f.Field("ScreenMargin", &EnemyArrow::ScreenMargin);
  f.Field("Tint", &EnemyArrow::Tint);
}

const std::vector<EnemyArrow::Mark>& EnemyArrow::marks() {
  std::vector<Mark>& out = marks_;
  out.clear();
  engine::Camera* cam = engine::Camera::current();
  // Falls back to the main camera when no camera is current.
  if (!cam) cam = engine::Camera::main();
  if (!cam || MaxArrows <= 0) return out;
  const float sw = static_cast<float>(engine::Screen::width()), sh = static_cast<float>(engine::Screen::height());
  const Vector2 c{sw * 0.5f, sh * 0.5f};
  const Vector3 self = transform().position();
  const engine::Transform& view = cam->transform();
  for (const std::string& tag : TargetTag) {
    engine::GameObject::FindGameObjectsWithTag(tag, found_);
    for (engine::GameObject* g : found_) {
      if (!g || g->destroyPending() || g == &gameObject()) continue;
      const Vector3 p = g->transform().position();
      const float d = Vector3::Distance(p, self);
      // Written as a negation so that a distance that is not a number is dropped too.
      if (!(d < Range)) continue;
      const Vector3 local = view.InverseTransformDirection(p - view.position());
      // A target behind the camera skips the screen test, since its projection could still land
      // inside the picture.
      if (local.z > 0) {
        const Vector3 s = cam->WorldToScreenPoint(p);
        const float mx = ScreenMargin * sw, my = ScreenMargin * sh;
        // With a margin of 0.06 on a 1280-pixel width, x from 76.8 to 1203.2 counts as in sight.
        if (s.x >= mx && s.x <= sw - mx && s.y >= my && s.y <= sh - my) continue;  // in sight: its marker shows
      }
      // Direction on the screen (GUI y down); straight behind reads as below.
      Vector2 dir{local.x, -local.y};
      // A direction this short has no usable angle and would divide by almost zero when
      // normalized.
      if (dir.magnitude() < 1e-4f) dir = {0, 1};
      dir = dir.normalized();
      // The default half-axes on a 1280 by 720 screen are 384 and 259.2 pixels, so a target
      // straight below gets k = 259.2.
      const float ax = Ellipse.x * sw, ay = Ellipse.y * sh;
      // The ellipse point along the direction.
      const float k = 1.0f / std::sqrt((dir.x * dir.x) / (ax * ax) + (dir.y * dir.y) / (ay * ay));
      // Swapping the arguments and negating y measures the angle clockwise from up: (0, -1) gives
      // 0 and (1, 0) gives 90.
      out.push_back({c + dir * k, std::atan2(dir.x, -dir.y) * 57.2957795f, d});
    }
  }
  std::sort(out.begin(), out.end(), [](const Mark& a, const Mark& b) { return a.distance < b.distance; });
  // Cutting after the sort keeps the nearest. The early return has ruled out a negative MaxArrows,
  // which the cast would turn into a huge size.
  if (out.size() > static_cast<size_t>(MaxArrows)) out.resize(static_cast<size_t>(MaxArrows));
  return out;
}

void EnemyArrow::OnGUI() {
  if (!Arrow) return;
  const std::vector<Mark>& list = marks();
  if (list.empty()) return;
  const float s = Size * fighthud::unit();
  engine::GUI::setColor(Tint);
  const engine::Matrix4x4 before = engine::GUI::matrix();
  for (const Mark& m : list) {
    // Each arrow starts from the saved matrix; otherwise its rotation would be added to the one
    // before.
    engine::GUI::setMatrix(before);
    engine::GUIUtility::RotateAroundPivot(m.angle, m.centre);
    engine::GUI::DrawTexture({m.centre.x - s * 0.5f, m.centre.y - s * 0.5f, s, s}, Arrow);
  }
  // Later GUI drawing must not inherit the last arrow's rotation.
  engine::GUI::setMatrix(before);
}

CORVANE_COMPONENT(EnemyArrow)

}  // namespace CorvaneKit
