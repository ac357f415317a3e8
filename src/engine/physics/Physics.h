#pragma once
// Scene queries and contacts, for behaviours.
#include <limits>
#include <span>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody() const;
  Transform* transform() const;  ///< the collider's object (its body's object if it has one)
  GameObject* gameObject() const;  ///< the object of transform()
};

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  ///< points from the other collider toward this one
  float separation = 0;
};

/// What a contact hook receives: the other side of the contact.
struct Collision {
  GameObject* gameObject = nullptr;  ///< the other body's object, or the other collider's
  Collider* collider = nullptr;      ///< the other collider
  Rigidbody* rigidbody = nullptr;    ///< the other body, if any
  Vector3 relativeVelocity;          ///< other side's velocity minus this side's, as they entered the step
  std::vector<ContactPoint> contacts;
  Transform* transform() const;
};

struct Physics {
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  /// Nearest hit along the ray; triggers are not hit. An infinite ray stops after 100 km. Queries
  /// see bodies and colliders as of the last step, plus what joined or was moved through a body
  /// since; a transform moved directly reaches physics at the next step.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity);
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity);
  /// Whether each ray from `origin` hits anything within `maxDistance`: the answers of one
  /// Raycast per direction, found in one walk of the scene (a fan of probes shares most of it).
  static void Raycast(Vector3 origin, std::span<const Vector3> directions, float maxDistance, std::span<bool> hits);
  /// Every hit, nearest first.
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity);
  /// Colliders (triggers included) touching or inside the sphere.
  static std::vector<Collider*> OverlapSphere(Vector3 center, float radius);
  /// The same colliders, into `results` (cleared first; its storage is reused, so a caller that
  /// keeps the list queries without allocating). Returns their number.
  static size_t OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results);
  /// For colliders in the live scene; ends when either leaves it. Bullet pairs whole bodies, so
  /// ignoring one collider of a body ignores the body for the other collider.
  static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  static Vector3 gravity();
  static void setGravity(Vector3 g);
};

}  // namespace engine
