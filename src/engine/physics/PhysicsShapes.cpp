// Bullet shapes for the collider components, with the object's scale applied.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/terrain/Terrain.h"

namespace engine {

namespace {

constexpr float kMinDimension = 1e-4f;  ///< degenerate sizes still give a valid shape
constexpr float kBoxMargin = 0.04f;     ///< Bullet's default, kept inside the box's faces

Vector3 absScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

/// The collider as a T: the exact type is compared first, which is cheap; the shape key of every
/// collider is taken at every step.
template <class T>
const T* as(const Collider& c) {
  if (typeid(c) == typeid(T)) return static_cast<const T*>(&c);
  return dynamic_cast<const T*>(&c);
}

}  // namespace

ShapeKey PhysicsImpl::shapeKey(const Collider& c) const {
  ShapeKey k;
  k.v[11] = c.isTrigger ? 1.0f : 0.0f;
  // The common colliders are known not to be heightfields without a search of the class tree.
  const std::type_info& type = typeid(c);
  const bool plain = type == typeid(BoxCollider) || type == typeid(SphereCollider) || type == typeid(CapsuleCollider);
  if (const TerrainCollider* tc = plain ? nullptr : as<TerrainCollider>(c)) {
    // Heightfields ignore scale and centre; what matters is the grid.
    const Terrain* t = tc->GetComponent<Terrain>();
    k.source = t;
    if (t) {
      k.v[6] = t->size.x;
      k.v[7] = t->size.y;
      k.v[8] = t->size.z;
      k.v[9] = static_cast<float>(t->resolution);
      k.v[10] = static_cast<float>(t->heights.size());
    }
    return k;
  }
  Vector3 s = c.transform().lossyScale();
  k.v[0] = s.x;
  k.v[1] = s.y;
  k.v[2] = s.z;
  k.v[3] = c.center.x;
  k.v[4] = c.center.y;
  k.v[5] = c.center.z;
  if (auto* b = as<BoxCollider>(c)) {
    k.v[6] = b->size.x;
    k.v[7] = b->size.y;
    k.v[8] = b->size.z;
  } else if (auto* sp = as<SphereCollider>(c)) {
    k.v[6] = sp->radius;
  } else if (auto* cap = as<CapsuleCollider>(c)) {
    k.v[6] = cap->radius;
    k.v[7] = cap->height;
    k.v[8] = static_cast<float>(cap->direction);
  }
  return k;
}

void PhysicsImpl::rebuildShape(ColliderState& cs) {
  const Collider& c = *cs.owner;
  cs.shape.reset();
  cs.heightData.clear();
  cs.offset = btTransform::getIdentity();
  cs.key = shapeKey(c);
  cs.built = true;
  cs.trigger = c.isTrigger;
  cs.terrain = false;

  if (auto* tc = dynamic_cast<const TerrainCollider*>(&c)) {
    cs.terrain = true;
    Terrain* t = tc->GetComponent<Terrain>();
    if (!t) return;
    if (!t->validResolution() || !(t->size.x > 0) || !(t->size.z > 0)) {
      world.log.write("PHYSICS: [" + c.gameObject().name + "] terrain of resolution " +
                      std::to_string(t->resolution) + " and size x/z " + std::to_string(t->size.x) + "/" +
                      std::to_string(t->size.z) + " gives no heightfield");
      return;
    }
    t->ensureHeights();
    cs.key = shapeKey(c);  // heights may just have been generated
    const int n = t->resolution;
    cs.heightData.resize(static_cast<size_t>(n) * n);
    float lo = 0, hi = 0;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        float h = t->sample(i, j);
        if (!std::isfinite(h)) h = 0;
        cs.heightData[static_cast<size_t>(j) * n + i] = h;
        if (i == 0 && j == 0) lo = hi = h;
        lo = std::min(lo, h);
        hi = std::max(hi, h);
      }
    // Samples run along x within a row, rows along z: Bullet's layout with Y up.
    auto hf = std::make_unique<btHeightfieldTerrainShape>(n, n, cs.heightData.data(), lo, hi, 1, false);
    hf->setLocalScaling(btVector3(t->size.x / (n - 1), t->size.y, t->size.z / (n - 1)));
    // Bullet centres the grid on its bounding box; put its corner at the object's position.
    cs.offset.setOrigin(btVector3(t->size.x * 0.5f, (lo + hi) * 0.5f * t->size.y, t->size.z * 0.5f));
    cs.shape = std::move(hf);
    return;
  }

  Vector3 scale = c.transform().lossyScale();
  Vector3 s = absScale(scale);
  cs.offset.setOrigin(toBt(Vector3::Scale(c.center, scale)));
  if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
    Vector3 half = Vector3::Scale(absScale(b->size * 0.5f), s);
    half = Vector3::Max(half, {kMinDimension, kMinDimension, kMinDimension});
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // A margin larger than a quarter of the thinnest side would round the box away.
    box->setMargin(std::min(kBoxMargin, 0.25f * std::min({half.x, half.y, half.z})));
    cs.shape = std::move(box);
  } else if (auto* sp = dynamic_cast<const SphereCollider*>(&c)) {
    float r = std::max(kMinDimension, std::fabs(sp->radius) * std::max({s.x, s.y, s.z}));
    cs.shape = std::make_unique<btSphereShape>(r);
  } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
    int axis = cap->direction >= 0 && cap->direction <= 2 ? cap->direction : 1;
    float along = s[axis];
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::max(kMinDimension, std::fabs(cap->radius) * across);
    float cylinder = std::max(0.0f, std::fabs(cap->height) * along - 2.0f * r);
    if (axis == 0)
      cs.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == 2)
      cs.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    else
      cs.shape = std::make_unique<btCapsuleShape>(r, cylinder);
  }
}

}  // namespace engine
