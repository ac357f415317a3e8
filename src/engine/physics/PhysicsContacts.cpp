// Contact hooks after a step: first contact, every step in contact (the first one included), trigger
// entry.
//
// A contact is between two parties: a body with all its solid colliders (a compound's points carry
// the child they touch), or a collider of its own (static scenery, a trigger). So a body of several
// colliders touching another body is one contact, whichever of its colliders touch. Every event is
// collected before any hook runs, since a hook may deactivate or destroy objects and so change
// Bullet's lists. Pairs go in registration order, and each pair's lower side first, so a run repeats
// exactly.
#include <algorithm>
#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

enum class HookKind { Enter, Stay, Trigger };

/// The party a collider contacts as: its body for a solid member of one, else the collider itself.
/// Ids of bodies and colliders come from one counter, so they never clash.
uint64_t partyOf(const ContactSide& s) {
  return (s.body && !s.collider->trigger) ? s.body->id : s.collider->id;
}

/// One party's side of a contact: the colliders of it that touch, lowest id first.
struct PartySide {
  ContactSide first;  ///< the touching collider with the lowest id, the one the other side hears of
  std::vector<ColliderState*> colliders;
  void add(const ContactSide& s) {
    if (std::find(colliders.begin(), colliders.end(), s.collider) != colliders.end()) return;
    colliders.push_back(s.collider);
    if (!first.collider || s.collider->id < first.collider->id) first = s;
  }
};

struct PairContacts {
  PartySide low, high;  ///< low is the party with the smaller id
  std::vector<ContactPoint> points;  ///< from low's side: normals point from high toward low
};

/// One hook call on one side of a pair, with everything it needs held by liveness-tested refs.
struct Event {
  HookKind kind;
  Ref<Collider> other;
  Ref<Rigidbody> selfBody, otherBody;
  std::vector<Ref<Collider>> selves;  ///< the touching colliders of this side
  Vector3 relativeVelocity;
  std::vector<ContactPoint> points;
};

Vector3 velocityOf(const BodyState* bs) {
  if (!bs) return {};
  // Impacts are measured with the velocity a body brought into the step; a kinematic body's is the
  // one Bullet derived from its move.
  return bs->kinematic() ? fromBt(bs->body->getLinearVelocity()) : bs->preStepVelocity;
}

void addSide(std::vector<Event>& out, HookKind kind, const PartySide& self, const PartySide& other,
             std::vector<ContactPoint> points) {
  Event e;
  e.kind = kind;
  e.other = other.first.collider->owner;
  e.selfBody = self.first.body ? self.first.body->owner : nullptr;
  e.otherBody = other.first.body ? other.first.body->owner : nullptr;
  for (ColliderState* c : self.colliders) e.selves.emplace_back(c->owner);
  e.relativeVelocity = velocityOf(other.first.body) - velocityOf(self.first.body);
  e.points = std::move(points);
  out.push_back(std::move(e));
}

/// The behaviours that hear about a contact on one side, once each: those on the objects of the
/// touching colliders and, when they belong to a body on another object, those on the body's object.
std::vector<Ref<Behaviour>> listeners(const Event& e) {
  std::vector<Ref<Behaviour>> out;
  std::vector<const GameObject*> seen;
  auto collect = [&](GameObject& g) {
    if (std::find(seen.begin(), seen.end(), &g) != seen.end()) return;
    seen.push_back(&g);
    for (auto& c : g.components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.emplace_back(b);
  };
  for (const Ref<Collider>& c : e.selves)
    if (c) collect(c->gameObject());
  if (Rigidbody* rb = e.selfBody.get()) collect(rb->gameObject());
  return out;
}

}  // namespace

void PhysicsWorld::dispatchContacts() {
  PhysicsImpl& I = *impl_;
  std::map<std::pair<uint64_t, uint64_t>, PairContacts> now;
  const int manifolds = I.dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = I.dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      ContactSide s0 = I.sideOf(m->getBody0(), pt.m_index0);
      ContactSide s1 = I.sideOf(m->getBody1(), pt.m_index1);
      if (!s0.collider || !s1.collider || s0.collider == s1.collider) continue;
      uint64_t p0 = partyOf(s0), p1 = partyOf(s1);
      if (p0 == p1) continue;
      bool swap = p1 < p0;
      auto& pc = now[{swap ? p1 : p0, swap ? p0 : p1}];
      pc.low.add(swap ? s1 : s0);
      pc.high.add(swap ? s0 : s1);
      // Bullet's normal points from body 1 toward body 0.
      Vector3 normal = fromBt(pt.m_normalWorldOnB);
      ContactPoint cp;
      cp.point = fromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f);
      cp.normal = swap ? -normal : normal;
      cp.separation = pt.getDistance();
      pc.points.push_back(cp);
    }
  }

  std::vector<Event> events;
  std::set<std::pair<uint64_t, uint64_t>> touching;
  for (auto& [key, pc] : now) {
    touching.insert(key);
    bool isNew = I.touching.count(key) == 0;
    if (pc.low.first.collider->trigger || pc.high.first.collider->trigger) {
      if (!isNew) continue;
      addSide(events, HookKind::Trigger, pc.low, pc.high, {});
      addSide(events, HookKind::Trigger, pc.high, pc.low, {});
      continue;
    }
    std::vector<ContactPoint> flipped = pc.points;
    for (auto& p : flipped) p.normal = -p.normal;
    // A new contact is also "in contact" in the step it begins, so a hook that acts while touching
    // acts from the first step on.
    if (isNew) {
      addSide(events, HookKind::Enter, pc.low, pc.high, pc.points);
      addSide(events, HookKind::Enter, pc.high, pc.low, flipped);
    }
    addSide(events, HookKind::Stay, pc.low, pc.high, pc.points);
    addSide(events, HookKind::Stay, pc.high, pc.low, std::move(flipped));
  }
  I.touching = std::move(touching);

  for (const Event& e : events) {
    if (!e.other) continue;  // a collider destroyed by an earlier hook
    Collision col;
    Collider* other = e.other.get();
    col.collider = other;
    col.rigidbody = e.otherBody.get();
    col.gameObject = col.rigidbody ? &col.rigidbody->gameObject() : &other->gameObject();
    col.relativeVelocity = e.relativeVelocity;
    col.contacts = e.points;
    for (const Ref<Behaviour>& ref : listeners(e)) {
      Behaviour* b = ref.get();
      if (!b || !b->isActiveAndEnabled() || !e.other) continue;
      switch (e.kind) {
        case HookKind::Enter:
          world_.guard(*b, "OnCollisionEnter", [&] { b->OnCollisionEnter(col); });
          break;
        case HookKind::Stay:
          world_.guard(*b, "OnCollisionStay", [&] { b->OnCollisionStay(col); });
          break;
        case HookKind::Trigger:
          world_.guard(*b, "OnTriggerEnter", [&] { b->OnTriggerEnter(*other); });
          break;
      }
    }
  }
}

}  // namespace engine
