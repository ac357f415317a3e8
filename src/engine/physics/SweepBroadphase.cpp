#include "engine/physics/SweepBroadphase.h"

namespace engine {

namespace {

/// The box the broadphase tests a proxy by: its tree leaf's, which is wider than the proxy's own.
void leafBox(const btBroadphaseProxy* proxy, btVector3& lo, btVector3& hi) {
  const auto* p = static_cast<const btDbvtProxy*>(proxy);
  lo = p->leaf->volume.Mins();
  hi = p->leaf->volume.Maxs();
}

/// Steps between builds of the copy; in between its boxes are refitted.
constexpr int kRefitsPerBuild = 8;

}  // namespace

btBroadphaseProxy* SweepBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* dispatcher) {
  stale_ = true;
  return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                       collisionFilterMask, dispatcher);
}

void SweepBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  stale_ = true;  // the copy must never hand out a proxy that is gone
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void SweepBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  if (stale_ || refit_) return;  // every box is taken afresh anyway
  btVector3 lo, hi;
  leafBox(proxy, lo, hi);
  if (!tree_.grow(*static_cast<const btCollisionObject*>(proxy->m_clientObject), lo, hi)) stale_ = true;
}

void SweepBroadphase::expect(const btCollisionObject& o, const btVector3& lo, const btVector3& hi) {
  catchUp();
  tree_.grow(o, lo, hi);
}

void SweepBroadphase::rebuild() {
  tree_.clear();
  for (btDbvtProxy* first : m_stageRoots)
    for (btDbvtProxy* p = first; p; p = p->links[1]) {
      btVector3 lo, hi;
      leafBox(p, lo, hi);
      tree_.add(static_cast<btCollisionObject*>(p->m_clientObject), lo, hi);
    }
  tree_.finish();
  stale_ = refit_ = false;
  refits_ = 0;
}

void SweepBroadphase::catchUp() {
  if (!stale_ && refit_ && ++refits_ < kRefitsPerBuild) {
    tree_.refit([](const btCollisionObject& o, btVector3& lo, btVector3& hi) { leafBox(o.getBroadphaseHandle(), lo, hi); });
    refit_ = false;
  } else if (stale_ || refit_) {
    rebuild();
  }
}

void SweepBroadphase::rayTest(const btVector3& rayFrom, const btVector3&, btBroadphaseRayCallback& rayCallback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
  catchUp();
  tree_.sweep(rayFrom, rayCallback, aabbMin, aabbMax);
}

}  // namespace engine
