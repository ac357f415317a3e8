// Contact hooks after a step: first contact, every step in contact, trigger entry.
//
// Pairs are collider pairs, read from Bullet's manifolds (a compound's points carry the child they
// touch). Every event is collected before any hook runs, since a hook may deactivate or destroy
// objects and so change Bullet's lists. Pairs go in collider registration order, and each pair's
// lower side first, so a run repeats exactly.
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

struct PairContacts {
  ContactSide low, high;  ///< low has the smaller collider id
  std::vector<ContactPoint> points;  ///< from low's side: normals point from high toward low
};

/// One hook call on one side of a pair, with everything it needs held by liveness-tested refs.
struct Event {
  HookKind kind;
  Ref<Collider> self, other;
  Ref<Rigidbody> selfBody, otherBody;
  Vector3 relativeVelocity;
  std::vector<ContactPoint> points;
};

Vector3 velocityOf(const BodyState* bs) {
  if (!bs) return {};
  // Impacts are measured with the velocity a body brought into the step; a kinematic body's is the
  // one Bullet derived from its move.
  return bs->kinematic() ? fromBt(bs->body->getLinearVelocity()) : bs->preStepVelocity;
}

void addSide(std::vector<Event>& out, HookKind kind, const ContactSide& self, const ContactSide& other,
             std::vector<ContactPoint> points) {
  Event e;
  e.kind = kind;
  e.self = self.collider->owner;
  e.other = other.collider->owner;
  e.selfBody = self.body ? self.body->owner : nullptr;
  e.otherBody = other.body ? other.body->owner : nullptr;
  e.relativeVelocity = velocityOf(other.body) - velocityOf(self.body);
  e.points = std::move(points);
  out.push_back(std::move(e));
}

/// The behaviours that hear about a contact on one side: those on the collider's object and, when
/// the collider belongs to a body on another object, those on the body's object.
std::vector<Ref<Behaviour>> listeners(const Event& e) {
  std::vector<Ref<Behaviour>> out;
  auto collect = [&out](GameObject& g) {
    for (auto& c : g.components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.emplace_back(b);
  };
  GameObject& own = e.self->gameObject();
  collect(own);
  if (Rigidbody* rb = e.selfBody.get(); rb && &rb->gameObject() != &own) collect(rb->gameObject());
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
      bool swap = s1.collider->id < s0.collider->id;
      const ContactSide& low = swap ? s1 : s0;
      const ContactSide& high = swap ? s0 : s1;
      auto& pc = now[{low.collider->id, high.collider->id}];
      pc.low = low;
      pc.high = high;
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
    if (pc.low.collider->trigger || pc.high.collider->trigger) {
      if (!isNew) continue;
      addSide(events, HookKind::Trigger, pc.low, pc.high, {});
      addSide(events, HookKind::Trigger, pc.high, pc.low, {});
      continue;
    }
    HookKind kind = isNew ? HookKind::Enter : HookKind::Stay;
    std::vector<ContactPoint> flipped = pc.points;
    for (auto& p : flipped) p.normal = -p.normal;
    addSide(events, kind, pc.low, pc.high, pc.points);
    addSide(events, kind, pc.high, pc.low, std::move(flipped));
  }
  I.touching = std::move(touching);

  for (const Event& e : events) {
    if (!e.self || !e.other) continue;  // a collider destroyed by an earlier hook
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
