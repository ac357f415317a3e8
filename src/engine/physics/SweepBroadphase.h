#pragma once
// Bullet's broadphase, whose ray walk is done over a compact copy of its boxes.
//
// Bullet sweeps every fast body's shape through the broadphase twice a step (continuous collision),
// and the engine sweeps its free bodies the same way. Those short sweeps walked the broadphase's
// own tree, nodes spread over the heap and worn by thousands of moving boxes: with a thousand
// aircraft that walk was a sixth of the frame. The copy is built once a step, from the same boxes
// the broadphase tests, and boxes that change before the next build grow in place, so a sweep is
// offered every object the broadphase itself would offer (and at most a few more).
#include <btBulletCollisionCommon.h>

#include "engine/physics/RayTree.h"

namespace engine {

class SweepBroadphase : public btDbvtBroadphase {
 public:
  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin, const btVector3& aabbMax) override;
  /// Takes the boxes afresh at the next sweep (once a step: grown boxes get loose).
  void refresh() { refit_ = true; }
  /// Sweeps find `o` in [lo, hi] until the broadphase itself next updates its box.
  void expect(const btCollisionObject& o, const btVector3& lo, const btVector3& hi);

 private:
  void rebuild();
  void catchUp();
  RayTree tree_;
  bool stale_ = true;  ///< proxies came or went: build
  bool refit_ = false;  ///< boxes moved a lot: refit, or build now and then as the shape wears
  int refits_ = 0;
};

}  // namespace engine
