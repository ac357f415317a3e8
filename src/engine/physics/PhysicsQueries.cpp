// Ray casts, sphere overlaps, ignored pairs and the pair filter.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

/// Rays of infinite length stop here: far beyond any scene, short enough for float precision.
constexpr float kMaxRayLength = 100000.0f;

std::pair<uintptr_t, uintptr_t> objectPair(const btCollisionObject* a, const btCollisionObject* b) {
  auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
  return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}

const PhysHandle* handleOf(const btCollisionObject* o) { return static_cast<const PhysHandle*>(o->getUserPointer()); }

/// The layer of the object a Bullet object stands for: its collider's, or its body's.
int layerOf(const PhysHandle& h) {
  if (h.collider && h.collider->owner) return h.collider->owner->gameObject().layer;
  if (h.body && h.body->owner) return h.body->owner->gameObject().layer;
  return 0;
}

/// Collects ray hits with the compound child they struck.
struct RayCollector : btCollisionWorld::RayResultCallback {
  enum class Want { Closest, All, Any };
  struct Hit {
    const btCollisionObject* object;
    int child;
    btScalar fraction;
    btVector3 normal;
  };
  RayCollector(const PhysicsImpl& impl, Want want) : impl_(&impl), want_(want) {
    m_collisionFilterGroup = kGroupQuery;
    m_collisionFilterMask = kRayGroups;  // triggers are not hit
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    // Objects on the ignore-raycast layer are passed through (the shape, not the whole body), and
    // so is a shape no collider stands for: a farther real hit still counts.
    ContactSide side = impl_->sideOf(r.m_collisionObject, child);
    if (!side.collider || !side.collider->owner ||
        side.collider->owner->gameObject().layer == GameObject::kIgnoreRaycastLayer)
      return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Hit h{r.m_collisionObject, child, r.m_hitFraction, n};
    m_collisionObject = r.m_collisionObject;
    switch (want_) {
      case Want::All:
        hits.push_back(h);
        return m_closestHitFraction;  // keep the full length: every hit is wanted
      case Want::Any:
        m_closestHitFraction = 0;  // ends the walk
        return 0;
      case Want::Closest:
        break;
    }
    // The closest hit needs no list (and so no allocation per ray).
    m_closestHitFraction = r.m_hitFraction;
    closest = h;
    return r.m_hitFraction;
  }
  std::vector<Hit> hits;  ///< every hit, when all were asked for
  Hit closest{};          ///< the nearest so far otherwise (hasHit() tells whether there is one)

 private:
  const PhysicsImpl* impl_;
  Want want_;
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const PhysicsImpl& impl, const btCollisionObject* probe, std::vector<ColliderState*>& scratch)
      : found(scratch), impl_(impl), probe_(probe) {
    found.clear();
    m_collisionFilterGroup = kGroupQuery;
    m_collisionFilterMask = kGroupSolid | kGroupTrigger | kGroupUnraycast;
  }
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    bool firstIsProbe = w0->getCollisionObject() == probe_;
    const btCollisionObjectWrapper* other = firstIsProbe ? w1 : w0;
    int index = firstIsProbe ? i1 : i0;
    if (index < 0) index = other->m_index;
    ContactSide side = impl_.sideOf(other->getCollisionObject(), index);
    if (side.collider) found.push_back(side.collider);
    return 0;
  }
  std::vector<ColliderState*>& found;  ///< the world's kept list: queries do not allocate once warm

 private:
  const PhysicsImpl& impl_;
  const btCollisionObject* probe_;
};

}  // namespace

// ---------------------------------------------------------------- pair rules

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  return impl->mayTouch(static_cast<const btCollisionObject*>(p0->m_clientObject),
                        static_cast<const btCollisionObject*>(p1->m_clientObject));
}

bool PhysicsImpl::mayTouch(const btCollisionObject* o0, const btCollisionObject* o1) const {
  const PhysHandle* h0 = handleOf(o0);
  const PhysHandle* h1 = handleOf(o1);
  if (!h0 || !h1) return true;
  BodyState* b0 = h0->body;
  BodyState* b1 = h1->body;
  if (b0 && b0 == b1) return false;  // parts of one body never touch each other
  // Projectiles and effects (the ignore-raycast layer) never touch one another: a stream of rounds
  // would otherwise test every round against its neighbours, and no game wants bullets to collide.
  if (layerOf(*h0) == GameObject::kIgnoreRaycastLayer && layerOf(*h1) == GameObject::kIgnoreRaycastLayer)
    return false;
  // A body with no solid collider only touches through its triggers.
  if (!h0->collider && b0->members.empty()) return false;
  if (!h1->collider && b1->members.empty()) return false;
  bool trigger0 = h0->collider && h0->collider->trigger;
  bool trigger1 = h1->collider && h1->collider->trigger;
  bool dynamic0 = b0 && !b0->kinematic();
  bool dynamic1 = b1 && !b1->kinematic();
  if (!dynamic0 && !dynamic1) {
    // Static and kinematic pieces do not collide with each other; a trigger still notices a
    // kinematic body (or a trigger on one) entering it.
    if (!(trigger0 || trigger1) || (!b0 && !b1)) return false;
  }
  return !objectsIgnored(objectPair(o0, o1));
}

const btCollisionObject* PhysicsImpl::bulletObject(const ColliderState& cs) const {
  if (cs.body) return cs.body->live() ? cs.body->body.get() : nullptr;
  return cs.objectInWorld ? cs.object.get() : nullptr;
}

ContactSide PhysicsImpl::sideOf(const btCollisionObject* obj, int childIndex) const {
  const PhysHandle* h = handleOf(obj);
  if (!h) return {};
  if (h->collider) return {h->collider, h->body};
  BodyState* bs = h->body;
  if (!bs) return {};
  if (childIndex >= 0 && childIndex < static_cast<int>(bs->members.size())) return {bs->members[childIndex], bs};
  if (bs->members.size() == 1) return {bs->members[0], bs};
  return {};
}

// ---------------------------------------------------------------- ignored pairs

void PhysicsImpl::dropIgnores(const ColliderState& cs) {
  auto out = ignores.begin();
  for (auto it = ignores.begin(); it != ignores.end(); ++it) {
    if (it->ids.first != cs.id && it->ids.second != cs.id) {
      *out++ = *it;
    } else if (it->objects != ObjectPair{}) {
      droppedIgnores.push_back(it->objects);
    }
  }
  if (out == ignores.end()) return;
  ignores.erase(out, ignores.end());
  ignoresDirty = true;
}

void PhysicsImpl::eraseIgnore(std::vector<IgnoredPair>::iterator at) {
  if (at->objects != ObjectPair{}) droppedIgnores.push_back(at->objects);
  ignores.erase(at);
  ignoresDirty = true;
}

void PhysicsImpl::objectLeft(const btCollisionObject* o) {
  if (o) leftObjects.push_back(reinterpret_cast<uintptr_t>(o));
}

void PhysicsImpl::objectBack(const btCollisionObject* o) {
  if (o && !leftObjects.empty()) std::erase(leftObjects, reinterpret_cast<uintptr_t>(o));
}

void PhysicsImpl::countIgnored(ObjectPair p, int by) {
  auto at = std::lower_bound(ignoredObjects.begin(), ignoredObjects.end(), p);
  const auto i = at - ignoredObjects.begin();
  if (at == ignoredObjects.end() || *at != p) {
    ignoredObjects.insert(at, p);
    ignoredCounts.insert(ignoredCounts.begin() + i, by);
    ignoreChanges.push_back(p);
  } else if ((ignoredCounts[static_cast<size_t>(i)] += by) == 0) {
    ignoredObjects.erase(at);
    ignoredCounts.erase(ignoredCounts.begin() + i);
    ignoreChanges.push_back(p);
  }
}

void PhysicsImpl::rebuildIgnoredObjects() {
  // Shots add and drop ignores all through play, a thousand live ones among many jets: only the
  // ignores whose objects changed touch the list, and only pairs that changed touch Bullet's.
  ignoresDirty = false;
  ignoreChanges.clear();
  for (ObjectPair p : droppedIgnores) countIgnored(p, -1);
  droppedIgnores.clear();
  for (IgnoredPair& p : ignores) {
    const btCollisionObject* a = bulletObject(*p.a);
    const btCollisionObject* b = bulletObject(*p.b);
    const ObjectPair now = a && b && a != b ? objectPair(a, b) : ObjectPair{};
    if (now == p.objects) continue;
    if (p.objects != ObjectPair{}) countIgnored(p.objects, -1);
    if (now != ObjectPair{}) countIgnored(now, 1);
    p.objects = now;
  }
  assert(ignoresAgree());
  // A pair's changes alternate between leaving and joining the list, so their number and where it
  // ended up tell whether it was ignored before.
  std::sort(ignoreChanges.begin(), ignoreChanges.end());
  auto groups = [this](auto&& visit) {
    for (size_t i = 0; i < ignoreChanges.size();) {
      size_t j = i + 1;
      while (j < ignoreChanges.size() && ignoreChanges[j] == ignoreChanges[i]) ++j;
      const bool now = objectsIgnored(ignoreChanges[i]);
      const bool before = now != ((j - i) % 2 == 1);
      if (before != now) visit(ignoreChanges[i], now);
      i = j;
    }
  };
  btOverlappingPairCache* cache = dynamics.getPairCache();
  // Newly ignored pairs lose their contacts now.
  groups([&](ObjectPair p, bool now) {
    if (!now) return;
    auto* a = reinterpret_cast<btCollisionObject*>(p.first);
    auto* b = reinterpret_cast<btCollisionObject*>(p.second);
    if (a->getBroadphaseHandle() && b->getBroadphaseHandle() &&
        cache->findPair(a->getBroadphaseHandle(), b->getBroadphaseHandle()))
      cache->removeOverlappingPair(a->getBroadphaseHandle(), b->getBroadphaseHandle(), &dispatcher);
  });
  // Pairs no longer ignored are paired again when their boxes overlap (the broadphase only looks
  // again when something moves). Only objects still in the world: one that left may be freed by
  // now, so it is known by address and not followed.
  auto live = [this](uintptr_t x) {
    if (std::find(leftObjects.begin(), leftObjects.end(), x) != leftObjects.end()) return false;
    const PhysHandle* h = handleOf(reinterpret_cast<const btCollisionObject*>(x));
    return h->collider ? h->collider->objectInWorld : h->body->live();
  };
  groups([&](ObjectPair p, bool now) {
    if (now || !live(p.first) || !live(p.second)) return;
    auto* a = reinterpret_cast<btCollisionObject*>(p.first);
    auto* b = reinterpret_cast<btCollisionObject*>(p.second);
    catchUpBox(a);  // the boxes tested below
    catchUpBox(b);
    btBroadphaseProxy* pa = a->getBroadphaseHandle();
    btBroadphaseProxy* pb = b->getBroadphaseHandle();
    if (pa && pb && TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax))
      cache->addOverlappingPair(pa, pb);
  });
  leftObjects.clear();
}

bool PhysicsImpl::ignoresAgree() {
  // The list as a rebuild from scratch would make it.
  std::vector<ObjectPair>& all = ignoreCheckScratch;
  all.clear();
  for (const IgnoredPair& p : ignores) {
    const btCollisionObject* a = bulletObject(*p.a);
    const btCollisionObject* b = bulletObject(*p.b);
    if (a && b && a != b) all.push_back(objectPair(a, b));
  }
  std::sort(all.begin(), all.end());
  size_t k = 0;
  for (size_t i = 0; i < all.size(); ++k) {
    size_t j = i;
    while (j < all.size() && all[j] == all[i]) ++j;
    if (k >= ignoredObjects.size() || ignoredObjects[k] != all[i] || ignoredCounts[k] != static_cast<int>(j - i))
      return false;
    i = j;
  }
  return k == ignoredObjects.size() && ignoredCounts.size() == k;
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  PhysicsImpl& I = *impl_;
  ColliderState* sa = a.state();
  ColliderState* sb = b.state();
  // Only colliders in the live scene can be exempted; leaving the world ends the exemption.
  if (&a == &b || !sa || !sb || sa->impl != &I || sb->impl != &I) return;
  auto key = sa->id < sb->id ? std::make_pair(sa->id, sb->id) : std::make_pair(sb->id, sa->id);
  auto at = std::lower_bound(I.ignores.begin(), I.ignores.end(), key,
                             [](const PhysicsImpl::IgnoredPair& p, const auto& k) { return p.ids < k; });
  const bool listed = at != I.ignores.end() && at->ids == key;
  if (ignore == listed) return;
  if (ignore) {
    I.ignores.insert(at, {key, sa, sb});
    I.ignoresDirty = true;
  } else {
    I.eraseIgnore(at);
  }
  I.topologyDirty = true;
}

// ---------------------------------------------------------------- queries

namespace {

RaycastHit makeHit(const PhysicsImpl& I, const RayCollector::Hit& h, Vector3 origin, Vector3 dir, float length) {
  RaycastHit out;
  out.distance = h.fraction * length;
  out.point = origin + dir * out.distance;
  out.normal = fromBt(h.normal.length2() > 0 ? h.normal.normalized() : h.normal);
  ContactSide side = I.sideOf(h.object, h.child);
  out.collider = side.collider ? side.collider->owner : nullptr;
  return out;
}

}  // namespace

RayTree& PhysicsImpl::rays() {
  constexpr int kRefitsPerBuild = 8;
  if (!raysStale && !raysMoved)
    for (const btCollisionObject* o : raysToGrow)
      if (!rayTree.moved(*o)) {
        raysStale = true;  // not in the tree: built anew below
        break;
      }
  raysToGrow.clear();
  if (!raysStale && raysMoved && ++rayRefits < kRefitsPerBuild) {
    rayTree.refit(RayTree::shapeBox);
  } else if (raysStale || raysMoved) {
    rayTree.build(dynamics, kRayGroups);
    rayRefits = 0;
  }
  raysStale = raysMoved = false;
  return rayTree;
}

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit) {
  PhysicsImpl& I = *impl_;
  Vector3 dir = direction.normalized();
  if (dir == Vector3::zero() || !(maxDistance > 0)) return false;
  I.ensureTopology();
  float length = std::min(maxDistance, kMaxRayLength);
  // Without a result to fill, any hit answers the question.
  RayCollector cb(I, hit ? RayCollector::Want::Closest : RayCollector::Want::Any);
  I.rays().cast(toBt(origin), toBt(origin + dir * length), cb);
  if (!cb.hasHit()) return false;
  if (!hit) return true;
  RaycastHit h = makeHit(I, cb.closest, origin, dir, length);
  if (!h.collider) return false;
  *hit = h;
  return true;
}

void PhysicsWorld::raycastEach(Vector3 origin, std::span<const Vector3> directions, float maxDistance,
                               std::span<bool> hits) {
  PhysicsImpl& I = *impl_;
  const size_t n = std::min(directions.size(), hits.size());
  std::fill(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(n), false);
  if (!(maxDistance > 0)) return;
  I.ensureTopology();
  RayTree& tree = I.rays();
  const float length = std::min(maxDistance, kMaxRayLength);
  // In packets of what one walk takes; rays without a direction hit nothing, as one by one.
  size_t next = 0;
  while (next < n) {
    btVector3 ends[RayTree::kMaxEach];
    std::optional<RayCollector> collectors[RayTree::kMaxEach];
    btCollisionWorld::RayResultCallback* cbs[RayTree::kMaxEach];
    size_t index[RayTree::kMaxEach];
    int count = 0;
    for (; next < n && count < RayTree::kMaxEach; ++next) {
      const Vector3 dir = directions[next].normalized();
      if (dir == Vector3::zero()) continue;
      ends[count] = toBt(origin + dir * length);
      cbs[count] = &collectors[count].emplace(I, RayCollector::Want::Any);
      index[count++] = next;
    }
    tree.castEach(toBt(origin), ends, cbs, count);
    for (int k = 0; k < count; ++k) hits[index[k]] = cbs[k]->hasHit();
  }
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction, float maxDistance) {
  PhysicsImpl& I = *impl_;
  std::vector<RaycastHit> out;
  Vector3 dir = direction.normalized();
  if (dir == Vector3::zero() || !(maxDistance > 0)) return out;
  I.ensureTopology();
  float length = std::min(maxDistance, kMaxRayLength);
  RayCollector cb(I, RayCollector::Want::All);
  I.rays().cast(toBt(origin), toBt(origin + dir * length), cb);
  std::vector<std::pair<uint64_t, RaycastHit>> hits;
  for (auto& h : cb.hits) {
    RaycastHit r = makeHit(I, h, origin, dir, length);
    if (r.collider) hits.emplace_back(r.collider->state()->id, r);
  }
  std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
    return a.second.distance != b.second.distance ? a.second.distance < b.second.distance : a.first < b.first;
  });
  for (auto& [id, r] : hits) out.push_back(r);
  return out;
}

void PhysicsWorld::overlapSphere(Vector3 center, float radius, std::vector<Collider*>& out) {
  PhysicsImpl& I = *impl_;
  out.clear();
  if (!(radius >= 0) || !std::isfinite(radius)) return;
  I.ensureTopology();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  OverlapCollector cb(I, &probe, I.overlapScratch);
  I.catchUpBoxes();
  I.dynamics.contactTest(&probe, cb);
  std::vector<ColliderState*>& found = cb.found;
  std::sort(found.begin(), found.end(), [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  for (ColliderState* cs : found) out.push_back(cs->owner);
}

}  // namespace engine
