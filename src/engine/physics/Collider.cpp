/*
 * Enters colliders into their World's PhysicsWorld when enabled and takes them out when disabled
 * or destroyed. Each shape supplies a local box, which bounds() turns into a world one.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/terrain/Terrain.h"

namespace engine {

Collider::Collider() : state_(std::make_unique<ColliderState>()) { state_->owner = this; }

Collider::~Collider() {
  // Unregisters while state_ still exists; members are destroyed after this body.
  if (state_->impl) state_->impl->unregisterCollider(*state_);
}

void Collider::setEnabled(bool e) {
  if (enabled == e) return;
  enabled = e;
  gameObject().world().refreshActive(gameObject());
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

Bounds Collider::bounds() const {
  Vector3 c = localBoundsCenter(), e = localExtents();
  if (dynamic_cast<const TerrainCollider*>(this)) {
    // Terrains ignore rotation and scale.
    return Bounds{transform().position() + c, e};
  }
  const Transform& t = transform();
  Vector3 lo{}, hi{};
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the signs: i = 5 is +x, -y, +z. All eight corners are tried because the
    // rotation decides which are extreme.
    Vector3 corner{c.x + ((i & 1) ? e.x : -e.x), c.y + ((i & 2) ? e.y : -e.y), c.z + ((i & 4) ? e.z : -e.z)};
    Vector3 w = t.TransformPoint(corner);
    // The first corner seeds lo and hi; starting from zero would pull the world origin into the
    // box.
    lo = i == 0 ? w : Vector3::Min(lo, w);
    hi = i == 0 ? w : Vector3::Max(hi, w);
  }
  return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Collider::onEngineEnable() { gameObject().world().physics().addCollider(*this); }
void Collider::onEngineDisable() { gameObject().world().physics().removeCollider(*this); }
void Collider::onEngineDestroy() { gameObject().world().physics().removeCollider(*this); }

Vector3 CapsuleCollider::localExtents() const {
  float r = std::abs(radius);
  // The caps set the least length: radius 0.5 and height 0.6 give half = 0.5, a sphere.
  float half = std::max(std::abs(height) * 0.5f, r);
  Vector3 e{r, r, r};
  e[direction >= 0 && direction <= 2 ? direction : 1] = half;
  return e;
}

Vector3 TerrainCollider::localExtents() const {
  const Terrain* t = GetComponent<Terrain>();
  return t ? Vector3{t->size.x * 0.5f, t->size.y * 0.5f, t->size.z * 0.5f} : Vector3{};
}

// Offsetting by the half size puts the box's minimum corner at the object's position.
Vector3 TerrainCollider::localBoundsCenter() const { return localExtents(); }

}  // namespace engine
