/*
 * Physics ticks move the rig and frame ticks guard the camera choice. Awake puts the rig's own
 * object into Cameras, so SwitchCameras can cycle back to it, and Start searches for a player
 * marker only when no Target was set. Without a Target the rig stays still, but switching still
 * works.
 */
#include "flight/FlightView.h"

#include "engine/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/visual/Camera.h"
#include "flight/PlayerManager.h"

namespace CorvaneKit {

using engine::Vector3;

void FlightView::Reflect(engine::Fields<FlightView>& f) {
  f.Field("Target", &FlightView::Target);
  f.Field("Cameras", &FlightView::Cameras);
  f.Field("FollowSpeedMult", &FlightView::FollowSpeedMult);
  f.Field("TurnSpeedMult", &FlightView::TurnSpeedMult);
  f.Field("Offset", &FlightView::Offset);
  f.Method("SwitchCameras", &FlightView::SwitchCameras);
}

void FlightView::Awake() { AddCamera(&gameObject()); }

void FlightView::Start() {
  if (Target) return;
  if (auto* marker = engine::FindObjectOfType<PlayerManager>()) Target = &marker->gameObject();
}

void FlightView::FixedUpdate() {
  if (!Target) return;
  const float dt = engine::Time::deltaTime();
  const engine::Transform& t = Target->transform();
  engine::Transform& rig = transform();
  const Vector3 targetPosition = t.position();
  rig.LookAt(targetPosition + t.forward() * Offset.x, Vector3::up());
  // Not normalised: with the default Offset the chase point settles 10 units behind the target and
  // 5 above it.
  const Vector3 u = -t.forward() + t.up() * Offset.y;
  positionTargetUp = Vector3::Lerp(positionTargetUp, u, dt * TurnSpeedMult);
  const Vector3 chase = targetPosition + positionTargetUp * Offset.z;
  // The distance enters the lerp factor, so the step grows with its square: at a 0.02 s tick and
  // gain 0.5, 10 units away gives factor 0.1 (a 1 unit move), and 100 units gives 1.
  const float d = Vector3::Distance(chase, rig.position());
  // The farther behind, the faster it closes in; the lerp clamps, so far enough away it jumps.
  rig.setPosition(Vector3::Lerp(rig.position(), chase, dt * (d * FollowSpeedMult)));
}

void FlightView::Update() {
  // One enabled camera ends the check, so a listener is restored only together with the fallback
  // camera.
  for (const auto& entry : Cameras) {
    if (!entry) continue;
    if (auto* cam = entry->GetComponent<engine::Camera>(); cam && cam->enabled) return;
  }
  // Every listed camera is off: fall back to the rig's own.
  if (auto* cam = GetComponent<engine::Camera>()) cam->setEnabled(true);
  if (auto* listener = GetComponent<engine::AudioListener>()) listener->enabled = true;
}

void FlightView::SwitchCameras() {
  indexCamera = indexCamera + 1;
  if (indexCamera >= static_cast<int>(Cameras.size())) indexCamera = 0;
  for (const auto& entry : Cameras) {
    if (!entry) continue;
    if (auto* cam = entry->GetComponent<engine::Camera>()) cam->setEnabled(false);
    if (auto* listener = entry->GetComponent<engine::AudioListener>()) listener->enabled = false;
  }
  // An unset slot still takes its turn: everything stays off until the next Update enables the
  // rig's camera, while indexCamera keeps pointing at the empty slot.
  if (indexCamera < static_cast<int>(Cameras.size()) && Cameras[static_cast<size_t>(indexCamera)]) {
    engine::GameObject& on = *Cameras[static_cast<size_t>(indexCamera)];
    if (auto* cam = on.GetComponent<engine::Camera>()) cam->setEnabled(true);
    if (auto* listener = on.GetComponent<engine::AudioListener>()) listener->enabled = true;
  }
}

void FlightView::AddCamera(engine::Ref<engine::GameObject> cam) { Cameras.push_back(cam); }

CORVANE_COMPONENT(FlightView)

}  // namespace CorvaneKit
