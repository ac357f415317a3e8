#pragma once
// The Bullet side of bodies and colliders, shared by PhysicsWorld, Rigidbody and Collider. Game code
// never includes this.
//
// Layout in Bullet:
//   - a Rigidbody is one btRigidBody whose shape is a compound of its solid colliders (on its object
//     and on descendants without a body of their own), or that collider's own shape when it is the
//     only one and sits uncentred on the body's object; its centre of mass is its object's origin;
//   - every other collider (static scenery, triggers, heightfields) is its own btCollisionObject,
//     placed from its object's transform before each step; triggers and heightfields under a body
//     follow that body this way.
// Which pairs may touch is decided in one place, PairFilter; the collision groups below only serve
// queries (rays see solids, overlaps see solids and triggers).
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RayTree.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SweepBroadphase.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class World;
struct BodyState;
struct ColliderState;
struct PhysicsImpl;

inline btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Query groups. Every object's mask is all bits, so a query's group always passes.
constexpr int kGroupSolid = 1;
constexpr int kGroupTrigger = 2;
/// Solids on the ignore-raycast layer (projectiles, effects): rays skip them before any shape test.
constexpr int kGroupUnraycast = 4;
constexpr int kGroupQuery = 64;
constexpr int kMaskAll = -1;
/// The groups rays hit (and the ray tree holds).
constexpr int kRayGroups = kGroupSolid;
inline bool seenByRays(const btCollisionObject& o) {
  const btBroadphaseProxy* p = o.getBroadphaseHandle();
  return p && (p->m_collisionFilterGroup & kRayGroups);
}

/// User pointer of every Bullet object we create.
struct PhysHandle {
  BodyState* body = nullptr;          ///< the body this object is, or the body it follows
  ColliderState* collider = nullptr;  ///< set for a collider's own object
};

/// What a collider's Bullet shape was built from; a change rebuilds the shape.
struct ShapeKey {
  std::array<float, 12> v{};
  const void* source = nullptr;  ///< the terrain component for heightfields
  bool operator==(const ShapeKey&) const = default;
};

struct ColliderState {
  Collider* owner = nullptr;
  PhysicsImpl* impl = nullptr;  ///< set while registered with a physics world
  uint64_t id = 0;              ///< registration order, for deterministic iteration
  bool needsResolve = false;

  // Shape, in the collider object's frame: `offset` places it (scaled centre, heightfield middle).
  std::unique_ptr<btCollisionShape> shape;
  std::vector<float> heightData;  ///< heightfield samples; Bullet keeps a pointer to them
  btTransform offset = btTransform::getIdentity();
  ShapeKey key;
  bool built = false;
  bool trigger = false;  ///< as built
  bool terrain = false;

  // Where it lives: a member of `body`'s compound, or its own object.
  BodyState* body = nullptr;
  int childIndex = -1;
  std::unique_ptr<btCollisionObject> object;
  bool objectInWorld = false;
  PhysHandle handle;
  const Transform* parentSeen = nullptr;  ///< its object's parent when resolved (re-parenting)
  Vector3 lastPos;
  Quaternion lastRot;
};

struct BodyState {
  Rigidbody* owner = nullptr;
  PhysicsImpl* impl = nullptr;  ///< set while registered with a physics world
  uint64_t id = 0;
  bool inWorld = false;  ///< in the dynamics world (never while `dirty`)
  /// Stepped by the engine instead (PhysicsFreeBodies.cpp): a body with no solid collider, which
  /// touches nothing, or a swept one. Never while `dirty`, never with `inWorld`.
  bool free = false;
  /// Colliders whose `handle.body` is this body (PhysicsImpl::follow keeps the count), so leaving
  /// the world looks for them only when there are some.
  int followers = 0;
  bool dirty = true;     ///< the compound must be rebuilt before the next step or query
  /// Moved between steps while in the world: its broadphase box waits for the step, or for a query
  /// that reads broadphase boxes (PhysicsImpl::catchUpBoxes).
  bool boxBehind = false;

  std::unique_ptr<btCompoundShape> compound;
  /// One uncentred collider on the body's own object: Bullet gets its shape directly, which is
  /// cheaper and lets continuous collision sweep it (Bullet sweeps convex shapes only).
  bool direct = false;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderState*> members;  ///< solid colliders, in compound child order
  PhysHandle handle;

  // Velocities kept while the body is out of the world (inactive object).
  Vector3 storedVelocity, storedAngularVelocity;
  // The transform pose last written or read, to notice moves made by game code.
  Vector3 lastPos;
  Quaternion lastRot;
  Vector3 preStepVelocity;  ///< linear velocity before the last step (relative velocity of impacts)

  struct Settings {
    float mass = 0, drag = 0, angularDrag = 0;
    bool useGravity = false, isKinematic = false, freezeRotation = false, swept = false;
    RigidbodyConstraints constraints;
    bool operator==(const Settings& o) const;
  };
  Settings applied;
  bool kinematic() const { return applied.isKinematic; }
  /// In Bullet's world or stepped by the engine: its btRigidBody stands for it.
  bool live() const { return inWorld || free; }
  bool registered() const { return impl != nullptr; }
};

/// Decides which pairs of objects generate contacts, before Bullet pairs them.
struct PairFilter : btOverlapFilterCallback {
  PhysicsImpl* impl = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

/// One side of a contact found after a step.
struct ContactSide {
  ColliderState* collider = nullptr;
  BodyState* body = nullptr;
};

/// Bullet's own pools hold 4096 contact manifolds and as many pair algorithms, every page written
/// when the world is made: 4.4 MB before anything touches. Our busiest scenes and benchmarks keep
/// at most a few hundred pairs; past the pools Bullet takes what it needs from the heap.
inline btDefaultCollisionConstructionInfo CollisionPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

struct PhysicsImpl {
  explicit PhysicsImpl(World& w);
  ~PhysicsImpl();

  World& world;
  btDefaultCollisionConfiguration config{CollisionPools()};
  btCollisionDispatcher dispatcher{&config};
  SweepBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  Vector3 gravity{0, -9.81f, 0};

  uint64_t nextId = 1;
  std::vector<BodyState*> bodies;        ///< registered, in registration order
  std::vector<ColliderState*> colliders;  ///< registered, in registration order
  std::vector<ColliderState*> pendingResolve;
  // Kept between uses so that bodies joining and leaving (pooled shots) allocate nothing.
  std::vector<ColliderState*> resolving;
  std::vector<const Transform*> transformScratch;
  std::vector<Collider*> colliderScratch;
  std::vector<ColliderState*> overlapScratch;  ///< sphere queries' hits, kept between queries
  bool topologyDirty = false;

  /// Ignored collider pairs, sorted by id (smaller first); lost when either collider leaves the
  /// world. Flat, sorted vectors rather than trees: shots add and drop pairs all through play, and
  /// a vector that keeps its storage does that without allocating.
  using ObjectPair = std::pair<uintptr_t, uintptr_t>;  ///< object addresses, lower first
  struct IgnoredPair {
    std::pair<uint64_t, uint64_t> ids;
    ColliderState* a;
    ColliderState* b;
    ObjectPair objects{};  ///< the Bullet objects it counts for in `ignoredObjects`, or none
  };
  std::vector<IgnoredPair> ignores;
  /// The same pairs as Bullet objects, as of the last `rebuildIgnoredObjects`; sorted, unique, with
  /// the number of collider pairs behind each (a body's colliders share its object).
  std::vector<ObjectPair> ignoredObjects;
  std::vector<int> ignoredCounts;
  /// Object pairs of ignores dropped since then, to be let go at the rebuild (until then the pair
  /// filter keeps seeing the pairs as they were at the last one).
  std::vector<ObjectPair> droppedIgnores;
  /// Object pairs that started or stopped being ignored during a rebuild (its scratch).
  std::vector<ObjectPair> ignoreChanges;
  /// Objects that left the world with their state since the last rebuild: a pair that stops being
  /// ignored is paired again only when both its objects are live, and these may be freed by then,
  /// so they are recognised by address instead of being followed.
  std::vector<uintptr_t> leftObjects;
  bool ignoresDirty = false;
  bool objectsIgnored(ObjectPair p) const {
    return std::binary_search(ignoredObjects.begin(), ignoredObjects.end(), p);
  }

  /// Parties (bodies, or colliders of their own) in contact after the last step (ids, smaller
  /// first), sorted.
  std::vector<std::pair<uint64_t, uint64_t>> touching;

  /// The contact dispatch's working lists, kept from step to step so contacts allocate nothing
  /// once warm. Events refer to ranges of the flat lists.
  struct ContactScratch {
    enum class Kind { Enter, Stay, Trigger };
    struct Point {
      std::pair<uint64_t, uint64_t> key;  ///< the pair's parties, smaller first
      size_t order;                       ///< as Bullet listed it
      ContactSide low, high;
      ContactPoint contact;  ///< from low's side: the normal points from high toward low
    };
    struct Event {
      Kind kind;
      Ref<Collider> other;
      Ref<Rigidbody> selfBody, otherBody;
      size_t selvesBegin, selvesEnd;  ///< the touching colliders of this side, in `selves`
      Vector3 relativeVelocity;
      size_t pointsBegin, pointsEnd;  ///< in `contacts`
    };
    std::vector<Point> points;
    std::vector<Event> events;
    std::vector<ColliderState*> sideColliders;
    std::vector<Ref<Collider>> selves;
    std::vector<ContactPoint> contacts;
    std::vector<std::pair<uint64_t, uint64_t>> touchingNow;
    std::vector<Ref<Behaviour>> listeners;
    std::vector<const GameObject*> seen;
    Collision collision;
  };
  ContactScratch contactScratch;

  /// What rays can hit, as of the last change to the world: built at the first ray after a step,
  /// or after something rays see joined, left or was moved between steps (`raysStale`). Shots and
  /// effects coming and going leave it alone.
  RayTree rayTree;
  bool raysStale = true;
  /// A step has moved things since the tree was made: its boxes are refitted (built anew now and
  /// then, as the tree's shape wears).
  bool raysMoved = false;
  int rayRefits = 0;
  /// The ray tree, brought up to date.
  RayTree& rays();
  /// After game code moved `o` between steps. Bodies that are moved and then cast rays in turn,
  /// every physics tick, must not rebuild the tree each time: their boxes grow in place, at the next
  /// ray. A jet's flight model turns it just before each step, which refits every box anyway, so
  /// most of these moves never need to touch the tree.
  void movedBetweenSteps(const btCollisionObject& o) {
    if (!raysStale && !raysMoved && seenByRays(o) && (raysToGrow.empty() || raysToGrow.back() != &o))
      raysToGrow.push_back(&o);
  }
  /// The bodies moved since the tree was last brought up to date (the world drops them from the
  /// tree's view through `raysStale` before they could go away).
  std::vector<const btCollisionObject*> raysToGrow;

  /// Bodies with `boxBehind` set. A jet's flight model turns it twice a tick and the step moves it
  /// again: updating the broadphase at each turn cost two tree updates a tick for nothing.
  int boxesBehind = 0;
  /// Brings the waiting boxes into the broadphase now (overlap queries, re-pairing).
  void catchUpBoxes();
  /// The same for one Bullet object, when it is a waiting body.
  void catchUpBox(btCollisionObject* o);
  /// At a step's start: the sweeps made before Bullet updates its boxes see the waiting bodies
  /// where they are. Bullet's own update in the step then clears them.
  void sweepsSeeWaitingBoxes();
  void clearBoxBehind(BodyState& bs) {
    if (bs.boxBehind) {
      bs.boxBehind = false;
      --boxesBehind;
    }
  }

  /// Bodies stepped by the engine rather than by Bullet's world, in registration order.
  std::vector<BodyState*> freeBodies;
  /// What the swept bodies met in the last step, for the contact dispatch.
  struct SweptContact {
    ContactSide self, other;
    Vector3 point, normalOnOther;  ///< the normal points from the other party toward the body
  };
  std::vector<SweptContact> sweptContacts;
  /// Moves the free bodies through one step (after Bullet's, so they meet the others where those
  /// end up) and records what the swept ones meet.
  void stepFreeBodies(float dt);
  /// Whether a body leaves Bullet's world to the engine's own step (see `BodyState::free`).
  bool steppedFree(const BodyState& bs) const;
  /// The pair rules (PairFilter) for two Bullet objects.
  bool mayTouch(const btCollisionObject* o0, const btCollisionObject* o1) const;

  // --- membership ---
  void registerBody(BodyState& bs);
  void unregisterBody(BodyState& bs);
  void registerCollider(ColliderState& cs);
  void unregisterCollider(ColliderState& cs);
  void queueResolve(ColliderState& cs);
  /// Sets the body an own-object collider follows (`handle.body`), keeping the bodies' counts.
  void follow(ColliderState& cs, BodyState* body);
  void markDirty(BodyState& bs);
  /// Resolves colliders, rebuilds compounds and ignore lists: call before a step or a query.
  void ensureTopology();

  // --- per step ---
  void detectChanges();
  /// The query group a body or an own-object collider belongs in now (its objects' layers).
  int groupOf(const BodyState& bs) const;
  int groupOf(const ColliderState& cs) const;
  void pushPoses();
  void pullPoses();

  // --- helpers ---
  BodyState* bodyFor(const Collider& c) const;
  void resolve(ColliderState& cs);
  void rebuildShape(ColliderState& cs);
  ShapeKey shapeKey(const Collider& c) const;
  void rebuildCompound(BodyState& bs);
  void applySettings(BodyState& bs);
  /// Applies the body's public fields when game code changed them since the last look.
  void refreshSettings(BodyState& bs);
  void addToWorld(BodyState& bs);
  void removeFromWorld(BodyState& bs);
  void addObject(ColliderState& cs);
  void removeObject(ColliderState& cs);
  void placeObject(ColliderState& cs);
  btTransform childTransform(const BodyState& bs, const ColliderState& cs) const;
  /// Brings `ignoredObjects` up to date with the ignores and where their colliders live now; pairs
  /// that start being ignored lose their contacts, pairs that stop are paired again.
  void rebuildIgnoredObjects();
  void countIgnored(ObjectPair p, int by);
  void dropIgnores(const ColliderState& cs);
  /// Forgets an ignore at `at`, its objects let go at the next rebuild.
  void eraseIgnore(std::vector<IgnoredPair>::iterator at);
  /// `o`'s state left the world (see `leftObjects`), or came back.
  void objectLeft(const btCollisionObject* o);
  void objectBack(const btCollisionObject* o);
  /// Whether the list matches one built from scratch (checked in debug builds).
  bool ignoresAgree();
  std::vector<ObjectPair> ignoreCheckScratch;
  const btCollisionObject* bulletObject(const ColliderState& cs) const;
  /// The collider and body behind a contact or query result on `obj` (child index for compounds).
  ContactSide sideOf(const btCollisionObject* obj, int childIndex) const;
};

/// World pose of a transform as Bullet's transform (no scale).
btTransform worldPose(const Transform& t);

}  // namespace engine
