#pragma once
// Collision shapes. A collider belongs to the nearest rigid body on its object or an ancestor;
// without one it is static scenery.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rigidbody;
struct ColliderState;  // Bullet side
template <class T>
class Fields;

struct Bounds {
  Vector3 center, extents;
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
};

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool enabled = true;
  bool isTrigger = false;  ///< reports trigger entry, pushes nothing
  Vector3 center;          ///< local offset of the shape

  void setEnabled(bool e);
  bool isEnabledFlag() const override { return enabled; }
  /// The body this collider moves with, or nullptr for static scenery.
  Rigidbody* attachedRigidbody() const;
  Bounds bounds() const;

  void onEngineEnable() override;
  void onEngineDisable() override;
  void onEngineDestroy() override;

  ColliderState* state() const { return state_.get(); }
  /// Half extents of the shape's local bounding box, before scale (for bounds and renderers).
  virtual Vector3 localExtents() const = 0;
  /// Centre of that box in the object's frame (the `center` field, or the heightfield's middle).
  virtual Vector3 localBoundsCenter() const { return center; }

  static void Reflect(Fields<Collider>& f);

 private:
  friend class PhysicsWorld;
  std::unique_ptr<ColliderState> state_;
};

class BoxCollider : public Collider {
 public:
  Vector3 size = Vector3::one();
  Vector3 localExtents() const override { return size * 0.5f; }
  static void Reflect(Fields<BoxCollider>& f);
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  Vector3 localExtents() const override { return {radius, radius, radius}; }
  static void Reflect(Fields<SphereCollider>& f);
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  ///< end to end, including the caps
  int direction = 1;    ///< 0 = X, 1 = Y, 2 = Z
  Vector3 localExtents() const override;
  static void Reflect(Fields<CapsuleCollider>& f);
};

/// A heightfield: the terrain component on the same object gives the heights. Like the terrain, it
/// ignores the object's rotation and scale, and it never joins a body's compound shape: under a
/// body it follows the body as a moving static piece.
class TerrainCollider : public Collider {
 public:
  Vector3 localExtents() const override;
  Vector3 localBoundsCenter() const override;
  static void Reflect(Fields<TerrainCollider>& f);
};

}  // namespace engine
