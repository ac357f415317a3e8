/*
 * Pushes and twists the object's rigid body once from Start, then leaves the motion to physics.
 */
#include "flight/AddForce.h"

#include "engine/core/Random.h"

namespace CorvaneKit {

namespace {
// Each component drawn from [-c, c], in the order x, y, z.
engine::Vector3 randomised(engine::Vector3 v) {
  float x = engine::Random::Range(-v.x, v.x);
  float y = engine::Random::Range(-v.y, v.y);
  float z = engine::Random::Range(-v.z, v.z);
  return {x, y, z};
}
}  // namespace

void AddForce::Reflect(engine::Fields<AddForce>& f) {
  f.Field("Force", &AddForce::Force);
  f.Field("RandomForce", &AddForce::RandomForce);
  f.Field("TurqueForce", &AddForce::TurqueForce);
  f.Field("RandomTurque", &AddForce::RandomTurque);
}

void AddForce::Start() {
  body = GetComponent<engine::Rigidbody>();
  if (!body) return;
  // The draw overwrites the public field, so Force afterwards holds the value applied, not the
  // configured range: 10 may become -3.7, and a further draw would stay within 3.7.
  if (RandomForce) Force = randomised(Force);
  body->AddForce(Force, engine::ForceMode::Force);
  if (RandomTurque) TurqueForce = randomised(TurqueForce);
  body->AddTorque(TurqueForce, engine::ForceMode::Force);
}

CORVANE_COMPONENT(AddForce)

}  // namespace CorvaneKit
