// Bodies that the engine steps itself instead of Bullet's world: they need no broadphase entry, no
// solver and no island, which is most of what thousands of them would cost.
//   - A dynamic body without solid colliders touches nothing (PairFilter): it only falls, drifts and
//     spins. Bullet's own body operations move it, in the order its world would.
//   - A swept body (`Rigidbody::swept`, one convex collider on its own object) moves the same way,
//     then sweeps its shape from where it was to where it got to. The first solid it meets stops
//     it there and is a contact; triggers on the way are entered. It pushes nothing.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsImpl.h"

namespace engine {

namespace {

/// Triggers entered on the way and the first solid met, among what the pair rules let touch.
struct SweepCollector : btCollisionWorld::ClosestConvexResultCallback {
  struct Hit {
    ContactSide side;
    btVector3 point, normal;
    btScalar fraction;
  };
  SweepCollector(const PhysicsImpl& impl, const btCollisionObject* self, const btVector3& from, const btVector3& to,
                 std::vector<Hit>& triggerList)
      : ClosestConvexResultCallback(from, to), triggers(triggerList), impl_(impl), self_(self) {
    triggers.clear();
    m_collisionFilterGroup = kGroupQuery;
    m_collisionFilterMask = kMaskAll;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return other != self_ && impl_.mayTouch(self_, other);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ContactSide side = impl_.sideOf(r.m_hitCollisionObject, child);
    if (!side.collider) return m_closestHitFraction;
    const btVector3 normal = normalInWorldSpace
                                 ? r.m_hitNormalLocal
                                 : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (side.collider->trigger) {
      if (std::none_of(triggers.begin(), triggers.end(), [&](const Hit& h) { return h.side.collider == side.collider; }))
        triggers.push_back({side, r.m_hitPointLocal, normal, r.m_hitFraction});
      return m_closestHitFraction;  // passed through
    }
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_hitCollisionObject = r.m_hitCollisionObject;
    closest = {side, r.m_hitPointLocal, normal, r.m_hitFraction};
    return r.m_hitFraction;
  }

  Hit closest{};
  std::vector<Hit>& triggers;  ///< a list kept by the caller, so sweeps allocate nothing once warm

 private:
  const PhysicsImpl& impl_;
  const btCollisionObject* self_;
};

/// What a swept body overlaps where it stands (a body that did not move this step).
struct StandCollector : btCollisionWorld::ContactResultCallback {
  StandCollector(const PhysicsImpl& impl, const btCollisionObject* self) : impl_(impl), self_(self) {
    m_collisionFilterGroup = kGroupQuery;
    m_collisionFilterMask = kMaskAll;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return other != self_ && impl_.mayTouch(self_, other);
  }
  btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    const bool selfFirst = w0->getCollisionObject() == self_;
    const btCollisionObjectWrapper* other = selfFirst ? w1 : w0;
    int index = selfFirst ? i1 : i0;
    if (index < 0) index = other->m_index;
    const ContactSide side = impl_.sideOf(other->getCollisionObject(), index);
    if (!side.collider || found) return 0;
    found = true;
    hit.side = side;
    hit.point = (pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f;
    // Bullet's normal points from the second object toward the first.
    hit.normal = selfFirst ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
    return 0;
  }
  bool found = false;
  SweepCollector::Hit hit{};

 private:
  const PhysicsImpl& impl_;
  const btCollisionObject* self_;
};

}  // namespace

bool PhysicsImpl::steppedFree(const BodyState& bs) const {
  if (bs.kinematic()) return false;
  if (bs.members.empty()) return true;
  return bs.applied.swept && bs.direct;
}

void PhysicsImpl::stepFreeBodies(float dt) {
  sweptContacts.clear();
  static std::vector<SweepCollector::Hit> triggers;  // main thread only; kept between steps
  for (BodyState* bs : freeBodies) {
    btRigidBody& b = *bs->body;
    const Transform& t = bs->owner->transform();
    // Moved by game code since the last step (a spawn, a teleport): start from there.
    if (!(t.position() == bs->lastPos) || !(t.rotation() == bs->lastRot)) {
      btTransform pose(toBt(t.rotation()), toBt(t.position()));
      b.setWorldTransform(pose);
      b.setInterpolationWorldTransform(pose);
      b.activate(true);
      bs->lastPos = t.position();
      bs->lastRot = t.rotation();
    }
    bs->preStepVelocity = fromBt(b.getLinearVelocity());
    // As Bullet's world: a body that wanted to rest for a step sleeps, and a sleeping one stays put.
    if (b.getActivationState() == WANTS_DEACTIVATION) {
      b.setActivationState(ISLAND_SLEEPING);
      b.setLinearVelocity(btVector3(0, 0, 0));
      b.setAngularVelocity(btVector3(0, 0, 0));
    }
    if (!b.isActive()) {
      b.clearForces();
      continue;
    }
    // Gravity and forces, damping first (Bullet's order), then the move.
    b.applyGravity();
    b.applyDamping(dt);
    b.integrateVelocities(dt);
    b.clearForces();
    const btTransform from = b.getWorldTransform();
    // Without spin the rotation stays exactly as it was (rounds never spin): nothing to
    // integrate, renormalise or write back.
    const bool spins = b.getAngularVelocity().length2() > 0;
    // Bullet's integration: the origin moves by velocity × step, the rotation by the spin.
    auto integrate = [&](btScalar step, btTransform& out) {
      if (spins) return b.predictIntegratedTransform(step, out);
      out = from;
      out.setOrigin(from.getOrigin() + b.getLinearVelocity() * step);
    };
    btTransform to;
    integrate(dt, to);

    if (!bs->members.empty()) {
      const auto* shape = static_cast<const btConvexShape*>(b.getCollisionShape());
      const ContactSide self{bs->members[0], bs};
      if ((to.getOrigin() - from.getOrigin()).length2() > btScalar(1e-12)) {
        SweepCollector sweep(*this, &b, from.getOrigin(), to.getOrigin(), triggers);
        dynamics.convexSweepTest(shape, from, to, sweep, 0);
        for (const SweepCollector::Hit& h : sweep.triggers)
          if (!sweep.hasHit() || h.fraction <= sweep.m_closestHitFraction)
            sweptContacts.push_back({self, h.side, fromBt(h.point), fromBt(h.normal)});
        if (sweep.hasHit()) {
          const SweepCollector::Hit& h = sweep.closest;
          sweptContacts.push_back({self, h.side, fromBt(h.point), fromBt(h.normal)});
          integrate(dt * h.fraction, to);  // stops where it meets it
        }
      } else {
        b.setWorldTransform(to);
        StandCollector stand(*this, &b);
        dynamics.contactTest(&b, stand);
        if (stand.found) sweptContacts.push_back({self, stand.hit.side, fromBt(stand.hit.point), fromBt(stand.hit.normal)});
      }
    }
    b.proceedToTransform(to);
    // Bullet's rest test: slow for long enough, it goes to sleep at the next step.
    b.updateDeactivation(dt);
    if (b.wantsSleeping()) {
      if (b.getActivationState() == ACTIVE_TAG) b.setActivationState(WANTS_DEACTIVATION);
    } else if (b.getActivationState() != DISABLE_DEACTIVATION) {
      b.setActivationState(ACTIVE_TAG);
    }
    Transform& w = bs->owner->transform();
    w.setPosition(fromBt(to.getOrigin()));
    if (spins) w.setRotation(fromBt(to.getRotation()));
    bs->lastPos = w.position();
    if (spins) bs->lastRot = w.rotation();
  }
}

}  // namespace engine
