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

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

/// The party a collider contacts as: its body for a solid member of one, else the collider itself.
/// Ids of bodies and colliders come from one counter, so they never clash.
uint64_t partyOf(const ContactSide& s) {
  return (s.body && !s.collider->trigger) ? s.body->id : s.collider->id;
}

Vector3 velocityOf(const BodyState* bs) {
  if (!bs) return {};
  // Impacts are measured with the velocity a body brought into the step; a kinematic body's is the
  // one Bullet derived from its move.
  return bs->kinematic() ? fromBt(bs->body->getLinearVelocity()) : bs->preStepVelocity;
}

using Scratch = PhysicsImpl::ContactScratch;

/// The colliders of one side of a pair's points that touch, lowest id first, and that lowest one.
ContactSide collectSide(Scratch& x, size_t from, size_t to, bool low, size_t& begin) {
  begin = x.sideColliders.size();
  ContactSide first;
  for (size_t i = from; i < to; ++i) {
    const ContactSide& s = low ? x.points[i].low : x.points[i].high;
    auto b = x.sideColliders.begin() + static_cast<long>(begin);
    if (std::find(b, x.sideColliders.end(), s.collider) != x.sideColliders.end()) continue;
    x.sideColliders.push_back(s.collider);
    if (!first.collider || s.collider->id < first.collider->id) first = s;
  }
  return first;
}

/// Queues one hook call on one side of a pair, with everything it needs held by liveness-tested
/// refs; its colliders and points are ranges of the scratch lists.
void addSide(Scratch& x, Scratch::Kind kind, const ContactSide& self, size_t selfBegin, size_t selfEnd,
             const ContactSide& other, size_t pointsBegin, size_t pointsEnd) {
  Scratch::Event& e = x.events.emplace_back();
  e.kind = kind;
  e.other = other.collider->owner;
  e.selfBody = self.body ? self.body->owner : nullptr;
  e.otherBody = other.body ? other.body->owner : nullptr;
  e.selvesBegin = x.selves.size();
  for (size_t i = selfBegin; i < selfEnd; ++i) x.selves.emplace_back(x.sideColliders[i]->owner);
  e.selvesEnd = x.selves.size();
  e.relativeVelocity = velocityOf(other.body) - velocityOf(self.body);
  e.pointsBegin = pointsBegin;
  e.pointsEnd = pointsEnd;
}

/// The behaviours that hear about a contact on one side, once each: those on the objects of the
/// touching colliders and, when they belong to a body on another object, those on the body's object.
void listeners(Scratch& x, const Scratch::Event& e) {
  x.listeners.clear();
  x.seen.clear();
  auto collect = [&](GameObject& g) {
    if (std::find(x.seen.begin(), x.seen.end(), &g) != x.seen.end()) return;
    x.seen.push_back(&g);
    for (auto& c : g.components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) x.listeners.emplace_back(b);
  };
  for (size_t i = e.selvesBegin; i < e.selvesEnd; ++i)
    if (Collider* c = x.selves[i].get()) collect(c->gameObject());
  if (Rigidbody* rb = e.selfBody.get()) collect(rb->gameObject());
}

}  // namespace

void PhysicsWorld::dispatchContacts() {
  PhysicsImpl& I = *impl_;
  // Everything lives in lists kept from step to step: contacts cost no allocation once warm.
  Scratch& x = I.contactScratch;
  x.points.clear();
  // `normal` points from s1 toward s0.
  auto addPoint = [&](const ContactSide& s0, const ContactSide& s1, Vector3 point, Vector3 normal, float separation) {
    if (!s0.collider || !s1.collider || s0.collider == s1.collider) return;
    uint64_t p0 = partyOf(s0), p1 = partyOf(s1);
    if (p0 == p1) return;
    bool swap = p1 < p0;
    Scratch::Point& sp = x.points.emplace_back();
    sp.order = x.points.size();
    sp.key = {swap ? p1 : p0, swap ? p0 : p1};
    sp.low = swap ? s1 : s0;
    sp.high = swap ? s0 : s1;
    sp.contact.point = point;
    sp.contact.normal = swap ? -normal : normal;
    sp.contact.separation = separation;
  };
  const int manifolds = I.dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = I.dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      // Bullet's normal points from body 1 toward body 0.
      addPoint(I.sideOf(m->getBody0(), pt.m_index0), I.sideOf(m->getBody1(), pt.m_index1),
               fromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f), fromBt(pt.m_normalWorldOnB),
               pt.getDistance());
    }
  }
  for (const PhysicsImpl::SweptContact& c : I.sweptContacts) addPoint(c.self, c.other, c.point, c.normalOnOther, 0);
  // Pairs in key order, each pair's points in the order Bullet listed them (std::sort with the
  // order as the tie-break: stable_sort would take a buffer from the heap).
  std::sort(x.points.begin(), x.points.end(), [](const Scratch::Point& a, const Scratch::Point& b) {
    return a.key != b.key ? a.key < b.key : a.order < b.order;
  });

  x.events.clear();
  x.selves.clear();
  x.sideColliders.clear();
  x.contacts.clear();
  x.touchingNow.clear();
  for (size_t from = 0; from < x.points.size();) {
    const auto key = x.points[from].key;
    size_t to = from;
    while (to < x.points.size() && x.points[to].key == key) ++to;
    x.touchingNow.push_back(key);
    const bool isNew = !std::binary_search(I.touching.begin(), I.touching.end(), key);
    size_t lowBegin = 0, highBegin = 0;
    const ContactSide low = collectSide(x, from, to, true, lowBegin);
    const size_t lowEnd = x.sideColliders.size();
    const ContactSide high = collectSide(x, from, to, false, highBegin);
    const size_t highEnd = x.sideColliders.size();
    if (low.collider->trigger || high.collider->trigger) {
      if (isNew) {
        addSide(x, Scratch::Kind::Trigger, low, lowBegin, lowEnd, high, 0, 0);
        addSide(x, Scratch::Kind::Trigger, high, highBegin, highEnd, low, 0, 0);
      }
      from = to;
      continue;
    }
    // The low side's points (normals from high toward low), then the same flipped for the high side.
    const size_t lowPoints = x.contacts.size();
    for (size_t i = from; i < to; ++i) x.contacts.push_back(x.points[i].contact);
    const size_t highPoints = x.contacts.size();
    for (size_t i = from; i < to; ++i) {
      ContactPoint cp = x.points[i].contact;
      cp.normal = -cp.normal;
      x.contacts.push_back(cp);
    }
    const size_t pointsEnd = x.contacts.size();
    // A new contact is also "in contact" in the step it begins, so a hook that acts while touching
    // acts from the first step on.
    if (isNew) {
      addSide(x, Scratch::Kind::Enter, low, lowBegin, lowEnd, high, lowPoints, highPoints);
      addSide(x, Scratch::Kind::Enter, high, highBegin, highEnd, low, highPoints, pointsEnd);
    }
    addSide(x, Scratch::Kind::Stay, low, lowBegin, lowEnd, high, lowPoints, highPoints);
    addSide(x, Scratch::Kind::Stay, high, highBegin, highEnd, low, highPoints, pointsEnd);
    from = to;
  }
  I.touching.swap(x.touchingNow);

  Collision& col = x.collision;
  for (const Scratch::Event& e : x.events) {
    if (!e.other) continue;  // a collider destroyed by an earlier hook
    Collider* other = e.other.get();
    col.collider = other;
    col.rigidbody = e.otherBody.get();
    col.gameObject = col.rigidbody ? &col.rigidbody->gameObject() : &other->gameObject();
    col.relativeVelocity = e.relativeVelocity;
    col.contacts.assign(x.contacts.begin() + static_cast<long>(e.pointsBegin),
                        x.contacts.begin() + static_cast<long>(e.pointsEnd));
    listeners(x, e);
    for (const Ref<Behaviour>& ref : x.listeners) {
      Behaviour* b = ref.get();
      if (!b || !b->isActiveAndEnabled() || !e.other) continue;
      switch (e.kind) {
        case Scratch::Kind::Enter:
          world_.guard(*b, "OnCollisionEnter", [&] { b->OnCollisionEnter(col); });
          break;
        case Scratch::Kind::Stay:
          world_.guard(*b, "OnCollisionStay", [&] { b->OnCollisionStay(col); });
          break;
        case Scratch::Kind::Trigger:
          world_.guard(*b, "OnTriggerEnter", [&] { b->OnTriggerEnter(*other); });
          break;
      }
    }
  }
}

}  // namespace engine
