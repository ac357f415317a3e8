#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

/// Bullet's body when this one is in a physics world, else nullptr.
btRigidBody* live(const BodyState& s) { return s.registered() ? s.body.get() : nullptr; }

/// The same, with fields set since the last step (mass, kinematic flag…) applied first.
btRigidBody* liveFresh(BodyState& s) {
  if (!s.registered()) return nullptr;
  s.impl->refreshSettings(s);
  return s.body.get();
}

float massOf(const btRigidBody& b) { return b.getInvMass() > 0 ? 1.0f / b.getInvMass() : 0.0f; }

/// World inertia tensor R × I × Rᵀ, for torques that ignore the body's inertia.
btMatrix3x3 worldInertia(const btRigidBody& b) {
  btVector3 inv = b.getInvInertiaDiagLocal();
  btVector3 local(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0);
  const btMatrix3x3& r = b.getWorldTransform().getBasis();
  return r.scaled(local) * r.transpose();
}

float distanceToBox(Vector3 p, const Bounds& b) {
  Vector3 lo = b.min(), hi = b.max();
  Vector3 q{std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
  return (p - q).magnitude();
}

}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) { state_->owner = this; }

Rigidbody::~Rigidbody() {
  if (state_->impl) state_->impl->unregisterBody(*state_);
}

void Rigidbody::onEngineEnable() { gameObject().world().physics().addBody(*this); }
void Rigidbody::onEngineDisable() { gameObject().world().physics().removeBody(*this); }
void Rigidbody::onEngineDestroy() { gameObject().world().physics().removeBody(*this); }

// ---------------------------------------------------------------- state

Vector3 Rigidbody::velocity() const {
  const btRigidBody* b = live(*state_);
  return b ? fromBt(b->getLinearVelocity()) : state_->storedVelocity;
}

void Rigidbody::setVelocity(Vector3 v) {
  state_->storedVelocity = v;
  if (btRigidBody* b = live(*state_)) {
    b->setLinearVelocity(toBt(v));
    if (!state_->kinematic()) b->activate(true);
  }
}

Vector3 Rigidbody::angularVelocity() const {
  const btRigidBody* b = live(*state_);
  return b ? fromBt(b->getAngularVelocity()) : state_->storedAngularVelocity;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
  state_->storedAngularVelocity = w;
  if (btRigidBody* b = live(*state_)) {
    b->setAngularVelocity(toBt(w));
    if (!state_->kinematic()) b->activate(true);
  }
}

Vector3 Rigidbody::position() const {
  const btRigidBody* b = live(*state_);
  return b ? fromBt(b->getWorldTransform().getOrigin()) : transform().position();
}

Quaternion Rigidbody::rotation() const {
  const btRigidBody* b = live(*state_);
  return b ? fromBt(b->getWorldTransform().getRotation()) : transform().rotation();
}

namespace {
/// After a direct move: Bullet takes the transform's pose now, not at the next step.
void syncFromTransform(BodyState& s, const Transform& t) {
  btRigidBody* b = live(s);
  if (!b) return;
  btTransform pose = worldPose(t);
  b->setWorldTransform(pose);
  if (!s.kinematic()) {
    b->setInterpolationWorldTransform(pose);
    b->activate(true);
  }
  s.lastPos = t.position();
  s.lastRot = t.rotation();
  if (s.inWorld) {
    if (!s.boxBehind) {
      s.boxBehind = true;
      ++s.impl->boxesBehind;
    }
    s.impl->movedBetweenSteps(*b);
  }
}
}  // namespace

void Rigidbody::setPosition(Vector3 p) {
  transform().setPosition(p);
  syncFromTransform(*state_, transform());
}

void Rigidbody::setRotation(Quaternion q) {
  transform().setRotation(q);
  syncFromTransform(*state_, transform());
}

// ---------------------------------------------------------------- forces

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
  BodyState& s = *state_;
  btRigidBody* b = liveFresh(s);
  if (!b) {
    // Out of the world only the instant changes count, on the kept velocity.
    if (mode == ForceMode::VelocityChange) s.storedVelocity += f;
    if (mode == ForceMode::Impulse && mass > 0) s.storedVelocity += f / mass;
    return;
  }
  if (s.kinematic()) return;
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(toBt(f)); break;
    case ForceMode::Acceleration: b->applyCentralForce(toBt(f * massOf(*b))); break;
    case ForceMode::Impulse: b->applyCentralImpulse(toBt(f)); break;
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + toBt(f) * b->getLinearFactor()); break;
  }
  b->activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
  BodyState& s = *state_;
  btRigidBody* b = liveFresh(s);
  if (!b) {
    if (mode == ForceMode::VelocityChange) s.storedAngularVelocity += t;
    return;
  }
  if (s.kinematic()) return;
  switch (mode) {
    case ForceMode::Force: b->applyTorque(toBt(t)); break;
    case ForceMode::Acceleration: b->applyTorque(worldInertia(*b) * toBt(t)); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(toBt(t)); break;
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + toBt(t) * b->getAngularFactor()); break;
  }
  b->activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 t, ForceMode mode) { AddTorque(rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 worldPoint, ForceMode mode) {
  BodyState& s = *state_;
  btRigidBody* b = liveFresh(s);
  if (!b || s.kinematic()) {
    if (!b) AddForce(f, mode);
    return;
  }
  btVector3 rel = toBt(worldPoint) - b->getWorldTransform().getOrigin();
  switch (mode) {
    case ForceMode::Force: b->applyForce(toBt(f), rel); break;
    case ForceMode::Acceleration: b->applyForce(toBt(f * massOf(*b)), rel); break;
    case ForceMode::Impulse: b->applyImpulse(toBt(f), rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(toBt(f * massOf(*b)), rel); break;
  }
  b->activate(true);
}

// Explosion model: the strength falls linearly from `force` at the blast centre to zero at
// `radius`, measured to the nearest point of the body's solid colliders' bounds (its centre when it
// has none), so a large aircraft partly inside the blast is pushed; nothing beyond the radius; a
// radius of zero or less pushes at full strength at any distance. The push acts at the centre of
// mass (no spin), along the line from the apparent centre, `position - up × upwardsModifier`, to
// the body's centre: a positive modifier tilts the push upward.
void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier, ForceMode mode) {
  Vector3 centre = this->position();
  float dist = -1;
  if (BodyState& s = *state_; s.registered()) {
    s.impl->ensureTopology();  // colliders added this frame count too
    for (const ColliderState* m : s.members) {
      float d = distanceToBox(position, m->owner->bounds());
      dist = dist < 0 ? d : std::min(dist, d);
    }
  }
  if (dist < 0) dist = (centre - position).magnitude();
  float scale = 1.0f;
  if (radius > 0) {
    if (dist > radius) return;
    scale = 1.0f - dist / radius;
  }
  Vector3 dir = (centre - (position - Vector3::up() * upwardsModifier)).normalized();
  if (dir == Vector3::zero()) dir = Vector3::up();
  AddForce(dir * (force * scale), mode);
}

void Rigidbody::Sleep() {
  if (btRigidBody* b = live(*state_); b && !state_->kinematic()) b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = live(*state_); b && !state_->kinematic()) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
  const btRigidBody* b = live(*state_);
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
