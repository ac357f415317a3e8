// Broadphase boxes of bodies moved between steps.
#include "engine/physics/PhysicsImpl.h"

namespace engine {

void PhysicsImpl::catchUpBoxes() {
  if (!boxesBehind) return;
  for (BodyState* bs : bodies)
    if (bs->boxBehind) {
      dynamics.updateSingleAabb(bs->body.get());
      clearBoxBehind(*bs);
    }
}

void PhysicsImpl::catchUpBox(btCollisionObject* o) {
  const auto* h = static_cast<const PhysHandle*>(o->getUserPointer());
  BodyState* bs = h ? h->body : nullptr;
  if (bs && bs->boxBehind && bs->body.get() == o) {
    dynamics.updateSingleAabb(o);
    clearBoxBehind(*bs);
  }
}

void PhysicsImpl::sweepsSeeWaitingBoxes() {
  // As Bullet will box it: the shape where it is (and, kinematic, where it was last step), widened
  // by the contact threshold and the broadphase's margin.
  const btVector3 widen(gContactBreakingThreshold + 0.05f, gContactBreakingThreshold + 0.05f,
                        gContactBreakingThreshold + 0.05f);
  for (BodyState* bs : bodies) {
    if (!bs->boxBehind) continue;
    const btRigidBody& b = *bs->body;
    btVector3 lo, hi, lo2, hi2;
    b.getCollisionShape()->getAabb(b.getWorldTransform(), lo, hi);
    if (!(b.getInterpolationWorldTransform() == b.getWorldTransform())) {
      b.getCollisionShape()->getAabb(b.getInterpolationWorldTransform(), lo2, hi2);
      lo.setMin(lo2);
      hi.setMax(hi2);
    }
    broadphase.expect(b, lo - widen, hi + widen);
  }
}

}  // namespace engine
