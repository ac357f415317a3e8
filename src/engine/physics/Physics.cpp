// Static access to the current world's physics, and the small result types.
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit::transform() const {
  // The body wins over the collider: a hit on a shape below a body reports the body's transform,
  // and static scenery reports its own.
  if (Rigidbody* rb = rigidbody()) return &rb->transform();
  return collider ? &collider->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
  Transform* t = transform();
  // Goes through transform(), so it too prefers the body's object; with no collider it is nullptr.
  return t ? &t->gameObject() : nullptr;
}

Transform* Collision::transform() const { return gameObject ? &gameObject->transform() : nullptr; }

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) {
  // World::require() is used unchecked here and in the calls below, so they need a current World.
  return World::require().physics().raycast(origin, direction, maxDistance, &hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance) {
  // The null hit pointer asks only for a yes or no.
  return World::require().physics().raycast(origin, direction, maxDistance, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
  // A Ray built from an origin and a direction has already normalised the direction; the vector
  // overloads pass theirs as given.
  return World::require().physics().raycast(ray.origin, ray.direction, maxDistance, &hit);
}

void Physics::Raycast(Vector3 origin, std::span<const Vector3> directions, float maxDistance, std::span<bool> hits) {
  World::require().physics().raycastEach(origin, directions, maxDistance, hits);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance) {
  return World::require().physics().raycastAll(origin, direction, maxDistance);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius) {
  return World::require().physics().overlapSphere(center, radius);
}

size_t Physics::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results) {
  World::require().physics().overlapSphere(center, radius, results);
  // Counts the whole vector after the query, so the return value matches what results holds.
  return results.size();
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  World::require().physics().ignoreCollision(a, b, ignore);
}

Vector3 Physics::gravity() { return World::require().physics().gravity(); }

// Gravity belongs to the current World's PhysicsWorld, so a change does not reach other Worlds.
void Physics::setGravity(Vector3 g) { World::require().physics().setGravity(g); }

}  // namespace engine
