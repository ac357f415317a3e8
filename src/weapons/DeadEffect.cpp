/*
 * Start applies one random torque to the object's rigid body, its strength varying with both the
 * angles and the factor; without a body nothing happens.
 */
#include "weapons/DeadEffect.h"

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"

namespace TolmWeaponSystem {

void DeadEffect::Start() {
  auto* body = GetComponent<engine::Rigidbody>();
  if (!body) return;
  const engine::Vector3 euler = engine::Random::rotation().eulerAngles();  // each in [0, 360)
  body->AddTorque(euler * static_cast<float>(engine::Random::Range(100, 2000)), engine::ForceMode::Force);
}

CORVANE_COMPONENT(DeadEffect)

}  // namespace TolmWeaponSystem
