// Bodies the engine steps outside Bullet's world: swept rounds and bodies without solid colliders.
#include <cmath>

#include "physics/PhysicsFixture.h"

namespace physics_test {
namespace {

/// A small swept round at `pos` flying at `velocity`, with hooks.
Rigidbody* round(World& w, Vector3 pos, Vector3 velocity, ContactCounter** hooks = nullptr) {
  // The layer, shape and flags are set in one place, so every round in these tests differs only in
  // where it starts and how fast it flies.
  GameObject* g = w.CreateObject("Round");
  g->transform().setPosition(pos);
  g->layer = GameObject::kIgnoreRaycastLayer;
  g->AddComponent<SphereCollider>()->radius = 0.5f;
  auto* rb = g->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->swept = true;
  rb->mass = 0.1f;
  rb->setVelocity(velocity);
  // The counter is added only when the caller passes somewhere to put it; with the default null
  // the round flies without hooks.
  if (hooks) *hooks = g->AddComponent<ContactCounter>();
  return rb;
}

// Each case runs in a world of its own. The round starts at x = 0 and the target's near face is at
// 9.9, so a round of radius 0.5 that is stopped there ends with its centre at 9.4.
TEST_F(PhysicsTest, SweptRoundMeetsWhatLiesOnItsPathAndPushesNothing) {
  struct Case {
    const char* name;
    bool targetIsBody;  ///< a floating crate rather than a static wall
    // The pair is told to ignore each other, so the round is expected to fly through without a
    // contact on either side.
    bool ignored;
    float speed;  ///< per second; at 50 steps a second
  };
  // At 0.02 s a step, 600 is 12 a step: the first step alone goes from 0 to 12, past the whole
  // wall, and only a sweep can notice it. 400 is 8 a step, so the crossing falls in the second
  // step. 20 is 0.4 a step, so the 9.4 to the stop takes 24 of the 40 steps and leaves the rest
  // for stays.
  const Case cases[] = {
      {"thin wall, 12 m a step", false, false, 600},
      {"thin wall, ignored pair", false, true, 600},
      {"floating body", true, false, 400},
      {"slow, several steps to get there", false, false, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    GameObject* targetObj = w.CreateObject("Target");
    targetObj->transform().setPosition({10, 0, 0});
    auto* target = targetObj->AddComponent<BoxCollider>();
    target->size = {0.2f, 5, 5};
    auto* targetHooks = targetObj->AddComponent<ContactCounter>();
    Rigidbody* targetBody = nullptr;
    if (c.targetIsBody) {
      // Without gravity or any other push the crate has no reason to move, so an exact comparison
      // at the end shows whether the round pushed it.
      targetBody = targetObj->AddComponent<Rigidbody>();
      targetBody->useGravity = false;
    }
    ContactCounter* roundHooks = nullptr;
    // The path runs 0.3 above the target's centre, well inside its half height of 2.5.
    Rigidbody* rb = round(w, {0, 0.3f, 0}, {c.speed, 0, 0}, &roundHooks);
    // The pair has to be ignored before the first step, because the 12 m round reaches the wall
    // within it.
    if (c.ignored) Physics::IgnoreCollision(*rb->GetComponent<SphereCollider>(), *target);
    // Contacts are dispatched after every step, so the hooks can tell one enter from the stays
    // that follow it.
    for (int i = 0; i < 40; ++i) w.physics().step(0.02f), w.physics().dispatchContacts();
    const float x = rb->transform().position().x;
    // Unhindered, the round is already past 10.5 after its first step of 12. The checks below are
    // about stopping and don't apply, hence the continue.
    if (c.ignored) {
      EXPECT_EQ(targetHooks->enters + roundHooks->enters, 0);
      EXPECT_GT(x, 10.5f);
      continue;
    }
    // One enter in 40 steps also means that resting against the face is not reported as a fresh
    // contact.
    EXPECT_EQ(targetHooks->enters, 1);
    EXPECT_EQ(roundHooks->enters, 1);
    EXPECT_EQ(roundHooks->lastEnter.gameObject, targetObj);
    EXPECT_EQ(targetHooks->lastEnter.gameObject, &rb->gameObject());
    EXPECT_GT(roundHooks->stays, 1) << "it stays against what stopped it";
    EXPECT_NEAR(x, 10 - 0.1f - 0.5f, 0.06f) << "it stops at the face it met";
    ASSERT_EQ(roundHooks->lastEnter.contacts.size(), 1u);
    EXPECT_NEAR(roundHooks->lastEnter.contacts[0].normal.x, -1.0f, 1e-3f);  // from the target toward the round
    // Seen from the round this is the target's velocity minus its own, from before it was stopped:
    // 0 - 600 = -600 for the first case.
    EXPECT_NEAR(roundHooks->lastEnter.relativeVelocity.x, -c.speed, 1e-3f);
    if (targetBody) {
      EXPECT_EQ(targetBody->velocity(), Vector3::zero());
      EXPECT_EQ(targetObj->transform().position(), Vector3(10, 0, 0));
    }
  }
}

// The round flies 500 * 0.02 = 10 a step along x, through the gate at 10 and the resting round at
// 20, and is stopped by the wall at 30 in the third step.
TEST_F(PhysicsTest, SweptRoundEntersTriggersOnTheWayAndPassesRoundsAndDisabledOnes) {
  GameObject* gate = object("Gate", {10, 0, 0});
  box(gate, {0.2f, 5, 5}, /*trigger=*/true);
  auto* gateHooks = gate->AddComponent<ContactCounter>();
  // Another round on the path: rounds never meet rounds.
  Rigidbody* other = round(world, {20, 0, 0}, Vector3::zero());
  GameObject* wall = object("Wall", {30, 0, 0});
  box(wall, {0.2f, 5, 5});
  ContactCounter* hooks = nullptr;
  Rigidbody* rb = round(world, {0, 0, 0}, {500, 0, 0}, &hooks);
  for (int i = 0; i < 10; ++i) world.physics().step(0.02f), world.physics().dispatchContacts();
  // The gate counts once on both sides, as a trigger and not as an enter; the single enter below
  // belongs to the wall.
  EXPECT_EQ(gateHooks->triggers, 1);
  EXPECT_EQ(hooks->triggers, 1);
  EXPECT_EQ(hooks->enters, 1);
  EXPECT_EQ(hooks->lastEnter.gameObject, wall);
  EXPECT_EQ(other->transform().position(), Vector3(20, 0, 0));

  // Switched off and on again where it stands, the round is placed there and meets what it overlaps.
  rb->gameObject().SetActive(false);
  // The move happens while the round is inactive and its velocity is then zeroed, so a contact
  // after this can only come from overlapping the wall, not from a sweep.
  rb->transform().setPosition({30, 0, 0});
  rb->setVelocity(Vector3::zero());
  rb->gameObject().SetActive(true);
  const int before = hooks->enters;
  for (int i = 0; i < 2; ++i) world.physics().step(0.02f), world.physics().dispatchContacts();
  // Two steps give one enter, and the round stays exactly where it was put, though its centre is
  // in the middle of the wall.
  EXPECT_EQ(hooks->enters, before + 1);
  EXPECT_EQ(rb->transform().position(), Vector3(30, 0, 0));
}

TEST_F(PhysicsTest, BodyWithoutCollidersMovesAsOneWithACollider) {
  // Two far-apart bodies under the same settings and pushes: one with a sphere (in Bullet's world;
  // its inertia equals the colliderless default), one without (stepped by the engine).
  struct Case {
    const char* name;
    bool gravity;
    float drag, angularDrag;
  };
  for (const Case& c : {Case{"falling", true, 0, 0.05f}, Case{"dragged and spun", false, 0.7f, 0.3f}}) {
    SCOPED_TRACE(c.name);
    World w;
    Rigidbody* bodies[2];
    for (int i = 0; i < 2; ++i) {
      GameObject* g = w.CreateObject(i ? "Bare" : "Ball");
      g->transform().setPosition({i * 1000.0f, 0, 0});
      if (i == 0) g->AddComponent<SphereCollider>()->radius = 0.5f;
      Rigidbody* rb = bodies[i] = g->AddComponent<Rigidbody>();
      rb->useGravity = c.gravity;
      rb->drag = c.drag;
      rb->angularDrag = c.angularDrag;
      rb->setVelocity({3, 4, 0});
      rb->setAngularVelocity({0, 2, 1});
    }
    for (int step = 0; step < 50; ++step) {
      // Both bodies get the same force and torque again before each of the 50 steps, so the two
      // ways of stepping must also agree on how pushes are applied.
      for (Rigidbody* rb : bodies) rb->AddForce({0, 0, 5});
      for (Rigidbody* rb : bodies) rb->AddTorque({1, 0, 0});
      w.physics().step(0.02f);
    }
    const Vector3 offset{1000, 0, 0};
    // The starting offset is taken out before comparing. Floats near 1000 are about 6e-5 apart, so
    // the positions can only agree within a tolerance.
    const Vector3 d = bodies[1]->transform().position() - offset - bodies[0]->transform().position();
    EXPECT_LT(d.magnitude(), 1e-3f);
    EXPECT_LT((bodies[1]->velocity() - bodies[0]->velocity()).magnitude(), 1e-3f);
    EXPECT_LT((bodies[1]->angularVelocity() - bodies[0]->angularVelocity()).magnitude(), 1e-3f);
    // A dot product near 1 means the same orientation; 0.99999 allows about half a degree. The
    // negated quaternion would give -1 and fail, so the signs must match too.
    EXPECT_GT(Quaternion::Dot(bodies[1]->transform().rotation(), bodies[0]->transform().rotation()), 0.99999f);
  }
}

}  // namespace
}  // namespace physics_test
