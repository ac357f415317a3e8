// The Bullet world: membership of bodies and colliders, and the step with its transform sync.
// Queries live in PhysicsQueries.cpp, contact hooks in PhysicsContacts.cpp, shapes in
// PhysicsShapes.cpp.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/PhysicsMemory.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void linkPhysicsRegistration();  // PhysicsRegistration.cpp

namespace {

constexpr float kMinMass = 1e-7f;
constexpr float kFriction = 0.6f;
// Bullet's defaults (0.8 m/s, 1 rad/s) would stop slow floating bodies; these let a body sleep only
// when it has all but stopped.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

/// Per-second drag as Bullet's damping, the fraction of velocity lost per second: dv/dt = -drag × v
/// gives v × e^(-drag × t), so the fraction is 1 - e^(-drag). Drag 0 is no damping; at small steps
/// this matches the usual per-step factor 1 - drag × dt.
btScalar dampingFromDrag(float drag) {
  if (!(drag > 0)) return 0;
  return static_cast<btScalar>(1.0 - std::exp(-static_cast<double>(drag)));
}

template <class T>
void eraseValue(std::vector<T*>& v, T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

/// The same for a list kept in id order (registration order): found by halving, not by a walk,
/// since pooled shots leave thousand-long lists all through play.
template <class T>
void eraseById(std::vector<T*>& v, T* x) {
  auto at = std::lower_bound(v.begin(), v.end(), x, [](const T* a, const T* b) { return a->id < b->id; });
  if (at != v.end() && *at == x) v.erase(at);
  else eraseValue(v, x);
}

BodyState::Settings readSettings(const Rigidbody& rb) {
  BodyState::Settings s;
  s.mass = rb.mass;
  s.drag = rb.drag;
  s.angularDrag = rb.angularDrag;
  s.useGravity = rb.useGravity;
  s.isKinematic = rb.isKinematic;
  s.freezeRotation = rb.freezeRotation;
  s.constraints = rb.constraints;
  s.swept = rb.swept;
  return s;
}

// Removes every child without reading the child shapes (which may be gone already), and resets the
// cached box. The child list and the box tree keep their storage for the next fill.
void emptyCompound(btCompoundShape& c) {
  while (c.getNumChildShapes() > 0) c.removeChildShapeByIndex(c.getNumChildShapes() - 1);
  c.recalculateLocalAabb();
}

}  // namespace

bool BodyState::Settings::operator==(const Settings& o) const {
  const auto& a = constraints;
  const auto& b = o.constraints;
  return mass == o.mass && drag == o.drag && angularDrag == o.angularDrag && useGravity == o.useGravity &&
         isKinematic == o.isKinematic && freezeRotation == o.freezeRotation && swept == o.swept &&
         a.freezePositionX == b.freezePositionX && a.freezePositionY == b.freezePositionY &&
         a.freezePositionZ == b.freezePositionZ && a.freezeRotationX == b.freezeRotationX &&
         a.freezeRotationY == b.freezeRotationY && a.freezeRotationZ == b.freezeRotationZ;
}

btTransform worldPose(const Transform& t) { return btTransform(toBt(t.rotation()), toBt(t.position())); }

// ---------------------------------------------------------------- PhysicsImpl

PhysicsImpl::PhysicsImpl(World& w) : world(w) {
  physics_memory::Install();
  filter.impl = this;
  dynamics.getPairCache()->setOverlapFilterCallback(&filter);
  dynamics.setGravity(toBt(gravity));
  // Thousands of small moving bodies (aircraft, rounds) wear the dynamic tree down between
  // updates, and every ray pays for it: re-balance half of it each step (measured best for rays).
  broadphase.m_dupdates = 50;
  // New pairs are looked for once a step, the tree of moving boxes against itself and the resting
  // ones, instead of one query per box that moved: with a thousand aircraft nearly every box moves
  // each step, and one walk of the two trees together is cheaper than a thousand. The same pairs.
  broadphase.m_deferedcollide = true;
}

PhysicsImpl::~PhysicsImpl() {
  // Normally every component has left already; detach any that has not, so none points back here.
  for (BodyState* bs : bodies) {
    removeFromWorld(*bs);
    bs->members.clear();
    bs->impl = nullptr;
  }
  for (ColliderState* cs : colliders) {
    removeObject(*cs);
    cs->body = nullptr;
    cs->needsResolve = false;
    cs->impl = nullptr;
  }
}

void PhysicsImpl::registerBody(BodyState& bs) {
  Rigidbody& rb = *bs.owner;
  bs.impl = this;
  bs.id = nextId++;
  bodies.push_back(&bs);
  objectBack(bs.body.get());
  if (!bs.body) {
    bs.compound = std::make_unique<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, bs.compound.get(), btVector3(1, 1, 1));
    bs.body = std::make_unique<btRigidBody>(info);
    bs.handle.body = &bs;
    bs.body->setUserPointer(&bs.handle);
  }
  const Transform& t = rb.transform();
  btTransform pose = worldPose(t);
  bs.body->setWorldTransform(pose);
  bs.body->setInterpolationWorldTransform(pose);
  bs.lastPos = t.position();
  bs.lastRot = t.rotation();
  bs.body->setLinearVelocity(toBt(bs.storedVelocity));
  bs.body->setAngularVelocity(toBt(bs.storedAngularVelocity));
  bs.body->clearForces();
  applySettings(bs);  // mass is right at once, for forces added before the first step
  bs.dirty = true;
  topologyDirty = true;
  // Colliders below may now belong to this body instead of an ancestor's or the static scenery.
  std::vector<const Transform*>& stack = transformScratch;
  stack.assign(1, &t);
  while (!stack.empty()) {
    const Transform* x = stack.back();
    stack.pop_back();
    x->gameObject().GetComponents<Collider>(colliderScratch);
    for (Collider* c : colliderScratch)
      if (c->state()->impl == this) queueResolve(*c->state());
    for (const Transform* ch : x->children()) stack.push_back(ch);
  }
}

void PhysicsImpl::unregisterBody(BodyState& bs) {
  if (bs.impl != this) return;
  bs.storedVelocity = fromBt(bs.body->getLinearVelocity());
  bs.storedAngularVelocity = fromBt(bs.body->getAngularVelocity());
  removeFromWorld(bs);
  for (ColliderState* m : bs.members) {
    m->body = nullptr;
    m->childIndex = -1;
    queueResolve(*m);
  }
  bs.members.clear();
  bs.direct = false;
  // Empty the compound: its children belong to colliders that may go away while we wait. The
  // compound itself stays, so a pooled object switched on again builds no new one.
  emptyCompound(*bs.compound);
  bs.body->setCollisionShape(bs.compound.get());
  for (ColliderState* cs : colliders) {
    if (bs.followers == 0) break;  // none left to find
    if (cs->handle.body == &bs) {
      removeObject(*cs);
      follow(*cs, nullptr);
      queueResolve(*cs);
    }
  }
  eraseById(bodies, &bs);
  objectLeft(bs.body.get());
  bs.impl = nullptr;
  bs.dirty = true;
  ignoresDirty = true;
  topologyDirty = true;
}

void PhysicsImpl::registerCollider(ColliderState& cs) {
  cs.impl = this;
  cs.id = nextId++;
  colliders.push_back(&cs);
  objectBack(cs.object.get());
  queueResolve(cs);
}

void PhysicsImpl::unregisterCollider(ColliderState& cs) {
  if (cs.impl != this) return;
  if (cs.body) {
    eraseValue(cs.body->members, &cs);
    markDirty(*cs.body);
    cs.body = nullptr;
    cs.childIndex = -1;
  }
  removeObject(cs);
  std::erase_if(sweptContacts, [&](const SweptContact& c) { return c.self.collider == &cs || c.other.collider == &cs; });
  follow(cs, nullptr);
  if (cs.needsResolve) {
    eraseValue(pendingResolve, &cs);
    cs.needsResolve = false;
  }
  dropIgnores(cs);
  if (ignoresDirty) objectLeft(cs.object.get());  // ignores may name it until the next rebuild
  eraseById(colliders, &cs);
  cs.impl = nullptr;
}

void PhysicsImpl::follow(ColliderState& cs, BodyState* body) {
  if (cs.handle.body == body) return;
  if (cs.handle.body) --cs.handle.body->followers;
  cs.handle.body = body;
  if (body) ++body->followers;
}

void PhysicsImpl::queueResolve(ColliderState& cs) {
  if (!cs.needsResolve) {
    cs.needsResolve = true;
    pendingResolve.push_back(&cs);
  }
  topologyDirty = true;
}

void PhysicsImpl::markDirty(BodyState& bs) {
  // A dirty body stays out of Bullet until rebuilt, so no Bullet structure holds its old shapes;
  // meanwhile it points at its compound, whose cached box (all that mass updates read) stays valid.
  removeFromWorld(bs);
  if (bs.direct) {
    bs.direct = false;
    bs.body->setCollisionShape(bs.compound.get());
  }
  bs.dirty = true;
  topologyDirty = true;
}

BodyState* PhysicsImpl::bodyFor(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>()) {
      BodyState* s = rb->state();
      return s && s->impl == this ? s : nullptr;
    }
  return nullptr;
}

void PhysicsImpl::resolve(ColliderState& cs) {
  Collider& c = *cs.owner;
  ShapeKey key = shapeKey(c);
  bool shapeChanged = !cs.built || !(key == cs.key);
  BodyState* nearest = bodyFor(c);
  bool ownObject = c.isTrigger || dynamic_cast<TerrainCollider*>(&c) != nullptr;
  BodyState* target = ownObject ? nullptr : nearest;
  cs.parentSeen = c.transform().parent();

  // Leave the old place first, so no Bullet structure refers to a shape about to be replaced.
  if (cs.body && (cs.body != target || shapeChanged)) {
    eraseValue(cs.body->members, &cs);
    markDirty(*cs.body);
    cs.body = nullptr;
    cs.childIndex = -1;
  }
  if (cs.objectInWorld && (target || shapeChanged || cs.handle.body != nearest)) removeObject(cs);
  if (shapeChanged) rebuildShape(cs);
  ignoresDirty = true;
  if (!cs.shape) {
    follow(cs, nullptr);
    return;  // nothing to collide with (a terrain collider without usable heights)
  }
  if (target) {
    if (cs.body != target) {
      auto& m = target->members;
      m.insert(std::upper_bound(m.begin(), m.end(), &cs,
                                [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; }),
               &cs);
      cs.body = target;
      markDirty(*target);
    }
  } else {
    follow(cs, nearest);
    if (!cs.objectInWorld) addObject(cs);
  }
}

void PhysicsImpl::ensureTopology() {
  if (!topologyDirty) return;
  topologyDirty = false;
  // Swapped with a kept list, so both keep their storage (resolving may queue more).
  std::vector<ColliderState*>& pending = resolving;
  pending.swap(pendingResolve);
  pendingResolve.clear();
  std::sort(pending.begin(), pending.end(), [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
  for (ColliderState* cs : pending) {
    cs->needsResolve = false;
    resolve(*cs);
  }
  pending.clear();
  for (BodyState* bs : bodies)
    if (bs->dirty) rebuildCompound(*bs);
  if (ignoresDirty) rebuildIgnoredObjects();
  topologyDirty = false;
}

void PhysicsImpl::rebuildCompound(BodyState& bs) {
  removeFromWorld(bs);
  // Refilled in place: out of the world, no Bullet structure holds the old children.
  btCompoundShape& compound = *bs.compound;
  emptyCompound(compound);
  for (size_t i = 0; i < bs.members.size(); ++i) {
    ColliderState* m = bs.members[i];
    m->childIndex = static_cast<int>(i);
    compound.addChildShape(childTransform(bs, *m), m->shape.get());
  }
  bs.direct = bs.members.size() == 1 && &bs.members[0]->owner->gameObject() == &bs.owner->gameObject() &&
              bs.members[0]->offset.getOrigin().length2() == 0 && bs.members[0]->shape->isConvex();
  bs.body->setCollisionShape(bs.direct ? bs.members[0]->shape.get() : &compound);
  bs.dirty = false;
  applySettings(bs);
  addToWorld(bs);
}

void PhysicsImpl::applySettings(BodyState& bs) {
  Rigidbody& rb = *bs.owner;
  btRigidBody& b = *bs.body;
  BodyState::Settings s = readSettings(rb);
  bs.applied = s;

  btScalar mass = s.isKinematic ? 0 : std::max(s.mass, kMinMass);
  btVector3 inertia(0, 0, 0);
  if (!s.isKinematic) {
    if (bs.members.empty()) {
      inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a solid ball of radius 0.5
    } else if (bs.direct) {
      bs.members[0]->shape->calculateLocalInertia(mass, inertia);
    } else {
      bs.compound->calculateLocalInertia(mass, inertia);  // the compound's bounding box
    }
  }
  b.setMassProps(mass, inertia);
  int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (s.isKinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setActivationState(DISABLE_DEACTIVATION);
  } else {
    // New settings (gravity back on, a new mass) must not wait for something to wake the body.
    b.forceActivationState(ACTIVE_TAG);
    b.setDeactivationTime(0);
  }
  b.setCollisionFlags(flags);
  b.setDamping(dampingFromDrag(s.drag), dampingFromDrag(s.angularDrag));
  b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.setGravity(s.useGravity ? toBt(gravity) : btVector3(0, 0, 0));
  const auto& c = s.constraints;
  b.setLinearFactor(btVector3(c.freezePositionX ? 0 : 1, c.freezePositionY ? 0 : 1, c.freezePositionZ ? 0 : 1));
  if (s.freezeRotation)
    b.setAngularFactor(btVector3(0, 0, 0));
  else
    b.setAngularFactor(btVector3(c.freezeRotationX ? 0 : 1, c.freezeRotationY ? 0 : 1, c.freezeRotationZ ? 0 : 1));
  b.setFriction(kFriction);
  b.setSleepingThresholds(kSleepLinear, kSleepAngular);
  // Continuous collision for fast bodies (shots, missiles, diving jets): a step longer than the
  // body's smallest thickness could skip a heightfield or a thin wall, so Bullet sweeps it (only
  // single-shape bodies: Bullet does not sweep compounds).
  if (!bs.members.empty()) {
    btVector3 lo, hi;
    b.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    btScalar r = std::max(btScalar(0.01), std::min({half.x(), half.y(), half.z()}));
    b.setCcdMotionThreshold(2 * r);
    b.setCcdSweptSphereRadius(0.5f * r);
  } else {
    b.setCcdMotionThreshold(0);
  }
  b.updateInertiaTensor();
}

void PhysicsImpl::addToWorld(BodyState& bs) {
  if (bs.live() || bs.dirty) return;
  if (steppedFree(bs)) {
    freeBodies.insert(std::upper_bound(freeBodies.begin(), freeBodies.end(), &bs,
                                       [](const BodyState* a, const BodyState* b) { return a->id < b->id; }),
                      &bs);
    bs.free = true;
    return;
  }
  const int group = groupOf(bs);
  dynamics.addRigidBody(bs.body.get(), group, kMaskAll);
  if (group & kRayGroups) raysStale = true;
  bs.body->setGravity(bs.applied.useGravity ? toBt(gravity) : btVector3(0, 0, 0));
  bs.inWorld = true;
}

void PhysicsImpl::removeFromWorld(BodyState& bs) {
  if (!sweptContacts.empty())
    std::erase_if(sweptContacts, [&](const SweptContact& c) { return c.self.body == &bs || c.other.body == &bs; });
  if (bs.free) {
    eraseById(freeBodies, &bs);
    bs.free = false;
    return;
  }
  if (!bs.inWorld) return;
  clearBoxBehind(bs);
  if (seenByRays(*bs.body)) raysStale = true;
  dynamics.removeRigidBody(bs.body.get());
  bs.inWorld = false;
}

void PhysicsImpl::addObject(ColliderState& cs) {
  if (cs.objectInWorld || !cs.shape) return;
  if (!cs.object) {
    cs.object = std::make_unique<btCollisionObject>();
    cs.handle.collider = &cs;
    cs.object->setUserPointer(&cs.handle);
  }
  btCollisionObject& o = *cs.object;
  o.setCollisionShape(cs.shape.get());
  // Pieces that follow a body move every step: kinematic and never asleep. Others are static.
  int flags = cs.handle.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (cs.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  o.forceActivationState(cs.handle.body ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  o.setFriction(kFriction);
  placeObject(cs);
  const int group = groupOf(cs);
  dynamics.addCollisionObject(&o, group, kMaskAll);
  if (group & kRayGroups) raysStale = true;
  cs.objectInWorld = true;
}

void PhysicsImpl::removeObject(ColliderState& cs) {
  if (!cs.objectInWorld) return;
  if (seenByRays(*cs.object)) raysStale = true;
  dynamics.removeCollisionObject(cs.object.get());
  cs.objectInWorld = false;
}

void PhysicsImpl::placeObject(ColliderState& cs) {
  const Transform& t = cs.owner->transform();
  // Heightfields ignore rotation and scale, as the terrain does.
  btTransform base = cs.terrain ? btTransform(btQuaternion::getIdentity(), toBt(t.position())) : worldPose(t);
  btTransform pose = base * cs.offset;
  cs.object->setWorldTransform(pose);
  cs.object->setInterpolationWorldTransform(pose);
  cs.lastPos = t.position();
  cs.lastRot = t.rotation();
}

btTransform PhysicsImpl::childTransform(const BodyState& bs, const ColliderState& cs) const {
  const GameObject& self = cs.owner->gameObject();
  if (&self == &bs.owner->gameObject()) return cs.offset;
  return worldPose(bs.owner->transform()).inverse() * worldPose(self.transform()) * cs.offset;
}

// ---------------------------------------------------------------- per step

int PhysicsImpl::groupOf(const BodyState& bs) const {
  if (bs.members.empty()) return 0;
  for (const ColliderState* m : bs.members)
    if (m->owner->gameObject().layer != GameObject::kIgnoreRaycastLayer) return kGroupSolid;
  return kGroupUnraycast;
}

int PhysicsImpl::groupOf(const ColliderState& cs) const {
  if (cs.trigger) return kGroupTrigger;
  return cs.owner->gameObject().layer == GameObject::kIgnoreRaycastLayer ? kGroupUnraycast : kGroupSolid;
}

void PhysicsImpl::detectChanges() {
  // A layer may change at any time; the group follows it before the next step or query.
  auto regroup = [this](btCollisionObject* o, int group) {
    if (btBroadphaseProxy* p = o->getBroadphaseHandle(); p && p->m_collisionFilterGroup != group) {
      if ((p->m_collisionFilterGroup ^ group) & kRayGroups) raysStale = true;  // joins or leaves the ray tree
      p->m_collisionFilterGroup = group;
    }
  };
  for (ColliderState* cs : colliders) {
    if (cs->needsResolve) continue;
    const Collider& c = *cs->owner;
    if (c.transform().parent() != cs->parentSeen || !(shapeKey(c) == cs->key)) queueResolve(*cs);
    else if (cs->objectInWorld) regroup(cs->object.get(), groupOf(*cs));
  }
  for (BodyState* bs : bodies) {
    refreshSettings(*bs);
    if (bs->inWorld) regroup(bs->body.get(), groupOf(*bs));
  }
}

void PhysicsImpl::refreshSettings(BodyState& bs) {
  BodyState::Settings s = readSettings(*bs.owner);
  if (s == bs.applied) return;
  if (s.isKinematic != bs.applied.isKinematic || s.swept != bs.applied.swept)
    markDirty(bs);  // its pairs change with it: back through the world
  else
    applySettings(bs);
}

void PhysicsImpl::pushPoses() {
  for (BodyState* bs : bodies) {
    if (!bs->inWorld) continue;
    btRigidBody& b = *bs->body;
    const Transform& t = bs->owner->transform();
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    if (!(p == bs->lastPos) || !(q == bs->lastRot)) {
      btTransform pose(toBt(q), toBt(p));
      b.setWorldTransform(pose);
      // A kinematic body keeps its old interpolation pose, from which Bullet derives its velocity.
      if (!bs->kinematic()) {
        b.setInterpolationWorldTransform(pose);
        b.activate(true);
      }
      bs->lastPos = p;
      bs->lastRot = q;
    }
    // Child colliders that moved against the body (turning parts).
    bool moved = false;
    for (size_t i = 0; !bs->direct && i < bs->members.size(); ++i) {
      const ColliderState& m = *bs->members[i];
      if (&m.owner->gameObject() == &bs->owner->gameObject()) continue;
      btTransform ct = childTransform(*bs, m);
      if (!(ct == bs->compound->getChildTransform(static_cast<int>(i)))) {
        bs->compound->updateChildTransform(static_cast<int>(i), ct, false);
        moved = true;
      }
    }
    if (moved) bs->compound->recalculateLocalAabb();
    bs->preStepVelocity = fromBt(b.getLinearVelocity());
  }
  for (ColliderState* cs : colliders) {
    if (!cs->objectInWorld) continue;
    const Transform& t = cs->owner->transform();
    if (!(t.position() == cs->lastPos) || !(t.rotation() == cs->lastRot)) {
      placeObject(*cs);
      dynamics.updateSingleAabb(cs->object.get());
    }
  }
}

void PhysicsImpl::pullPoses() {
  for (BodyState* bs : bodies) {
    if (!bs->inWorld || bs->kinematic()) continue;
    const btTransform& pose = bs->body->getWorldTransform();
    Transform& t = bs->owner->transform();
    t.setPosition(fromBt(pose.getOrigin()));
    t.setRotation(fromBt(pose.getRotation()));
    bs->lastPos = t.position();
    bs->lastRot = t.rotation();
  }
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<PhysicsImpl>(world)) {
  linkPhysicsRegistration();
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt) {
  if (!(dt > 0)) return;
  PhysicsImpl& I = *impl_;
  I.detectChanges();
  I.ensureTopology();
  I.pushPoses();
  I.broadphase.refresh();
  if (I.boxesBehind) I.sweepsSeeWaitingBoxes();
  // One step of exactly dt: the engine's loop already runs at a fixed step.
  I.dynamics.stepSimulation(dt, 0);
  if (I.boxesBehind)
    for (BodyState* bs : I.bodies) I.clearBoxBehind(*bs);  // the step has updated every box
  I.raysMoved = true;
  I.stepFreeBodies(dt);
  I.pullPoses();
}

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(Vector3 g) {
  PhysicsImpl& I = *impl_;
  I.gravity = g;
  I.dynamics.setGravity(toBt(g));
  for (BodyState* bs : I.bodies) {
    if (!bs->applied.useGravity) continue;
    bs->body->setGravity(toBt(g));
    if (!bs->kinematic()) bs->body->activate(true);
  }
}

void PhysicsWorld::addBody(Rigidbody& rb) {
  if (BodyState* s = rb.state(); s && !s->impl) impl_->registerBody(*s);
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
  if (BodyState* s = rb.state(); s && s->impl == impl_.get()) impl_->unregisterBody(*s);
}

void PhysicsWorld::addCollider(Collider& c) {
  if (ColliderState* s = c.state(); s && !s->impl) impl_->registerCollider(*s);
}

void PhysicsWorld::removeCollider(Collider& c) {
  if (ColliderState* s = c.state(); s && s->impl == impl_.get()) impl_->unregisterCollider(*s);
}

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

}  // namespace engine
