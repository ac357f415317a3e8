/*
 * Each physics tick offsets the object around its rest pose by a circular sway plus the parent's
 * movement and turn since the tick before. Awake stores the rest pose that FixedUpdate builds on,
 * so the offsets do not pile up. The parent's pose is saved at the end of a tick for the next one
 * to compare with.
 */
#include "flight/CameraSway.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace CorvaneKit {

using engine::Quaternion;
using engine::Vector3;

void CameraSway::Reflect(engine::Fields<CameraSway>& f) { f.Field("SwaySensitivity", &CameraSway::SwaySensitivity); }

void CameraSway::Awake() {
  positionTemp = transform().localPosition();
  rotationTemp = transform().localRotation();
}

void CameraSway::FixedUpdate() {
  const float dt = engine::Time::deltaTime();
  const float t = engine::Time::time();
  const float x = std::cos(t * parentMagnitude) * dt;
  const float z = std::sin(t * parentMagnitude) * dt;
  engine::Transform& self = transform();
  engine::Transform* parent = self.parent();
  // Without a parent the object keeps its pose, and the stored parent values stay as they were.
  if (!parent) return;

  parentPositionMagnitude = Vector3::ClampMagnitude(parent->position() - parentPositionTemp, 1.0f);
  // Both read in [0, 360): a wrap shows as a jump of about 360, the same rotation.
  parentRotationMagnitude = parent->localEulerAngles() - parentRotationTemp.eulerAngles();
  // x and z above already used the previous value, so a speed change reaches the sway one tick
  // later. A parent without a rigid body leaves the value unchanged.
  if (auto* body = parent->gameObject().GetComponent<engine::Rigidbody>()) parentMagnitude = 0.05f * body->velocity().magnitude();

  // With a tick of 0.02 s and sensitivity 10, the sway radius is 0.02 * 10 * 0.02 = 0.004 units.
  self.setLocalPosition(positionTemp + Vector3{x, parentPositionMagnitude.y, z} * SwaySensitivity * dt);
  const Vector3 e = rotationTemp.eulerAngles();
  const Quaternion goal = Quaternion::Euler(x + e.x + parentRotationMagnitude.x, e.y + parentRotationMagnitude.y,
                                            z + e.z + parentRotationMagnitude.z);
  // Covers a fraction of the remaining turn each tick, 0.2 of it at 0.02 s and sensitivity 10,
  // which gives the lag.
  self.setLocalRotation(Quaternion::Lerp(self.localRotation(), goal, dt * SwaySensitivity));

  parentPositionTemp = parent->position();
  parentRotationTemp = parent->localRotation();
}

CORVANE_COMPONENT(CameraSway)

}  // namespace CorvaneKit
