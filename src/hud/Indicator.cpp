/*
 * Splits the work between the frame tick and the GUI pass. Update settles which camera to project
 * through and whether the cockpit view is on; OnGUI reads both to pick a crosshair and then draws
 * the markers. A target has to pass two direction tests, one from the aircraft's nose in
 * DrawNavEnemy and one from the camera in DrawTargetLockon, because the camera need not look where
 * the aircraft points.
 */
#include "hud/Indicator.h"

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gui/Gui.h"
#include "flight/FlightSystem.h"

namespace CorvaneKit {

using engine::Vector3;

void Indicator::Reflect(engine::Fields<Indicator>& f) {
  f.Field("TargetTag", &Indicator::TargetTag);
  f.Field("NavTexture", &Indicator::NavTexture);
  f.Field("Crosshair", &Indicator::Crosshair);
  f.Field("Crosshair_in", &Indicator::Crosshair_in);
  f.Field("CrosshairOffset", &Indicator::CrosshairOffset);
  f.Field("CrosshairOffset_in", &Indicator::CrosshairOffset_in);
  f.Field("DistanceSee", &Indicator::DistanceSee);
  f.Field("Alpha", &Indicator::Alpha);
  f.Field("CockpitCamera", &Indicator::CockpitCamera);
  f.Field("PrimaryCameraIndex", &Indicator::PrimaryCameraIndex);
  f.Field("Show", &Indicator::Show);
  f.Field("Mode", &Indicator::Mode);
  f.Field("CurrentCamera", &Indicator::CurrentCamera);
}

void Indicator::Awake() {
  // A list that was already set is kept as it is. Otherwise PrimaryCameraIndex counts in the order
  // in which the child search returns the cameras.
  if (CockpitCamera.empty())
    for (engine::Camera* cam : gameObject().GetComponentsInChildren<engine::Camera>()) CockpitCamera.push_back(cam);
  // Not used by the drawing here; ModernIndicator takes the speed from it.
  flight = GetComponent<FlightSystem>();
}

void Indicator::Update() {
  // A camera that has been switched off no longer shows the scene; projecting through it would
  // put the markers where that camera would see the targets, not where they are on screen.
  if (CurrentCamera && (!CurrentCamera->enabled || !CurrentCamera->gameObject().activeInHierarchy()))
    CurrentCamera = nullptr;
  if (!CurrentCamera) {
    CurrentCamera = engine::Camera::main();
    if (!CurrentCamera) CurrentCamera = engine::Camera::current();
  }
  // The current camera wins over the one held so far, including the main camera chosen just above.
  // The main camera therefore stays in use only while there is no current one.
  if (engine::Camera* now = engine::Camera::current(); now && CurrentCamera.get() != now) CurrentCamera = now;

  // Starts from third person on every tick, so leaving the cockpit needs no extra step. An index
  // outside the list, such as -1, simply keeps third person.
  Mode = NavMode::Third;
  if (PrimaryCameraIndex >= 0 && PrimaryCameraIndex < static_cast<int>(CockpitCamera.size())) {
    const engine::Ref<engine::Camera>& primary = CockpitCamera[static_cast<size_t>(PrimaryCameraIndex)];
    if (primary && primary->enabled) Mode = NavMode::Cockpit;
  }
}

void Indicator::drawCentred(const engine::Texture& tex, engine::Vector2 offset) {
  // Halves are taken in whole pixels, so the texture isn't placed on half a pixel unless the
  // offset has a fraction: a 65-wide texture on a 1281-wide screen starts at 640 - 32 = 608.
  const int sw = engine::Screen::width(), sh = engine::Screen::height();
  const int tw = tex.width(), th = tex.height();
  engine::GUI::DrawTexture({offset.x + static_cast<float>(sw / 2 - tw / 2), offset.y + static_cast<float>(sh / 2 - th / 2),
                            static_cast<float>(tw), static_cast<float>(th)},
                           tex);
}

void Indicator::OnGUI() {
  if (!Show) return;
  // Set ahead of both the crosshair and the markers, since Alpha applies to both.
  engine::GUI::setColor({1, 1, 1, Alpha});
  const engine::Texture* cross = nullptr;
  engine::Vector2 offset;
  if (Mode == NavMode::Third) {
    cross = &Crosshair;
    offset = CrosshairOffset;
  } else if (Mode == NavMode::Cockpit) {
    cross = &Crosshair_in;
    offset = CrosshairOffset_in;
  } else {
    // NavMode::None suppresses the markers as well as the crosshair. A missing crosshair texture,
    // by contrast, still lets the markers through.
    return;
  }
  if (*cross) drawCentred(*cross, offset);
  DrawNavEnemy();
}

void Indicator::DrawNavEnemy() {
  const engine::Transform& self = transform();
  const Vector3 p = self.position();
  const Vector3 f = self.forward();
  for (size_t i = 0; i < TargetTag.size(); ++i) {
    engine::GameObject::FindGameObjectsWithTag(TargetTag[i], found_);
    for (engine::GameObject* g : found_) {
      // Entries whose Ref tests false are dropped before their transform is touched.
      if (!engine::Ref<engine::GameObject>(g)) continue;
      const Vector3 to = g->transform().position() - p;
      // A cosine of 0.7 keeps targets within about 45 degrees of the nose.
      if (Vector3::Dot(to.normalized(), f) < 0.7f) continue;
      if (!(to.magnitude() < DistanceSee)) continue;
      // The tag's index travels along as the type and selects the texture in NavTexture.
      DrawTargetLockon(g->transform(), static_cast<int>(i));
    }
  }
}

void Indicator::DrawTargetLockon(engine::Transform& aimtarget, int type) {
  if (!CurrentCamera) return;
  const engine::Camera& cam = *CurrentCamera;
  const Vector3 target = aimtarget.position();
  const Vector3 v = (target - cam.transform().position()).normalized();
  // A cosine of 0.5 allows up to 60 degrees from the camera's axis. This also keeps out points
  // behind the camera, whose projection would mean nothing on screen.
  if (!(Vector3::Dot(v, cam.transform().forward()) > 0.5f)) return;
  const Vector3 s = cam.WorldToScreenPoint(target);
  // The checked access throws std::out_of_range when NavTexture is shorter than TargetTag.
  const engine::Texture& tex = NavTexture.at(static_cast<size_t>(type));
  const int tw = tex.width(), th = tex.height();
  const float sh = static_cast<float>(engine::Screen::height());
  // Screen points count y upwards from the bottom and GUI rectangles downwards from the top, hence
  // sh - s.y. With a height of 720, s.y at 500 and a 32-pixel texture, the top edge lands at 204.
  engine::GUI::DrawTexture({s.x - static_cast<float>(tw / 2), sh - s.y - static_cast<float>(th / 2), static_cast<float>(tw),
                            static_cast<float>(th)},
                           tex);
}

CORVANE_COMPONENT(Indicator)

}  // namespace CorvaneKit
