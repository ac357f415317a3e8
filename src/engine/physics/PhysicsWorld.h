#pragma once
// The Bullet world behind Rigidbody, Collider and Physics. One per engine World.
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/Physics.h"

namespace engine {

class World;
struct PhysicsImpl;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();

  /// Pushes moved transforms into Bullet, advances by dt, pulls body poses back.
  void step(float dt);
  /// Runs contact hooks for the last step: first contact, every step in contact, trigger entry.
  void dispatchContacts();

  bool raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit);
  void raycastEach(Vector3 origin, std::span<const Vector3> directions, float maxDistance, std::span<bool> hits);
  std::vector<RaycastHit> raycastAll(Vector3 origin, Vector3 direction, float maxDistance);
  std::vector<Collider*> overlapSphere(Vector3 center, float radius) {
    std::vector<Collider*> out;
    overlapSphere(center, radius, out);
    return out;
  }
  /// Fills `out` (cleared first, storage kept).
  void overlapSphere(Vector3 center, float radius, std::vector<Collider*>& out);
  void ignoreCollision(Collider& a, Collider& b, bool ignore);
  Vector3 gravity() const;
  void setGravity(Vector3 g);

  // Called by Rigidbody and Collider when they enter or leave the live scene.
  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);
  void addCollider(Collider& c);
  void removeCollider(Collider& c);

  int bodyCount() const;
  PhysicsImpl& impl() { return *impl_; }

 private:
  World& world_;
  std::unique_ptr<PhysicsImpl> impl_;
};

}  // namespace engine
