// Rigid bodies: forces in every mode, explosions, gravity, drag, direct moves, inactive bodies,
// child colliders, and repeatability.
#include <cmath>
#include <cstring>

#include "engine/physics/PhysicsMemory.h"
#include "physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// The same length as the world's own fixed step, for tests that call step() themselves: one call
// is exactly one step, and 50 calls make one second.
constexpr float kStep = 0.02f;

// Gravity and angular drag are off so that a velocity read later comes from the test's own push.
// The mass of 2 keeps the modes apart: a push of 10 over one step gives 10 / 2 * 0.02 = 0.1 as a
// force but 0.2 as an acceleration.
Rigidbody* floating(GameObject* g, float mass = 2) {
  auto* rb = g->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->angularDrag = 0;
  rb->mass = mass;
  return rb;
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
  // Torque appears only in the two modes that ignore inertia, so the expected spin does not depend
  // on the collider's shape.
  struct Case {
    const char* name;
    ForceMode mode;
    bool torque;
    Vector3 expected;  // after one 0.02 s step, mass 2
  };
  const Case cases[] = {
      {"force", ForceMode::Force, false, {10.0f / 2 * kStep, 0, 0}},
      {"acceleration", ForceMode::Acceleration, false, {10.0f * kStep, 0, 0}},
      {"impulse", ForceMode::Impulse, false, {10.0f / 2, 0, 0}},
      {"velocity change", ForceMode::VelocityChange, false, {10, 0, 0}},
      {"torque, acceleration", ForceMode::Acceleration, true, {0, 10.0f * kStep, 0}},
      {"torque, velocity change", ForceMode::VelocityChange, true, {0, 10, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case, so that no body or leftover velocity carries over from the case
    // before.
    World w;
    GameObject* g = w.CreateObject("Body");
    g->AddComponent<SphereCollider>();
    Rigidbody* rb = floating(g);
    if (c.torque)
      rb->AddTorque({0, 10, 0}, c.mode);
    else
      rb->AddForce({10, 0, 0}, c.mode);
    w.physics().step(kStep);
    Vector3 v = c.torque ? rb->angularVelocity() : rb->velocity();
    EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
  }
}

TEST_F(PhysicsTest, ExplosionPushesAwayAndFallsOffToTheRadius) {
  // Unit boxes: the distance counts to the nearest face, 0.5 nearer than the centre.
  struct Case {
    const char* name;
    Vector3 at;
    float upwards;
    Vector3 expected;  // velocity after an impulse of 100 on mass 2, blast at the origin, radius 10
  };
  const Case cases[] = {
      {"near", {3, 0, 0}, 0, {100 * (1 - 2.5f / 10) / 2, 0, 0}},
      {"farther, weaker", {7, 0, 0}, 0, {100 * (1 - 6.5f / 10) / 2, 0, 0}},
      {"beyond the radius", {15, 0, 0}, 0, {0, 0, 0}},
      {"behind, pushed back", {0, 0, -3}, 0, {0, 0, -100 * (1 - 2.5f / 10) / 2}},
      // The apparent centre 3 below: the push leans up at 45 degrees.
      {"upward modifier", {3, 0, 0}, 3, Vector3{1, 1, 0}.normalized() * (100 * (1 - 2.5f / 10) / 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bodies of all cases pile up in the fixture's world, two of them in the same place. That
    // does no harm, because the world is never stepped here and each blast is applied to one body.
    GameObject* g = object(c.name, c.at);
    box(g, Vector3::one());
    Rigidbody* rb = floating(g);
    rb->AddExplosionForce(100, Vector3::zero(), 10, c.upwards, ForceMode::Impulse);
    // Read without a step in between: an impulse must show in the velocity at once.
    Vector3 v = rb->velocity();
    EXPECT_NEAR(v.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(v.z, c.expected.z, 1e-3f);
  }
}

TEST_F(PhysicsTest, GravityFlagAndWorldGravity) {
  GameObject* f = object("Floater", {0, 10, 0});
  sphere(f, 0.5f);
  Rigidbody* floater = f->AddComponent<Rigidbody>();
  floater->useGravity = false;
  Rigidbody* faller = crate({5, 10, 0});
  seconds(1);
  EXPECT_EQ(floater->transform().position(), Vector3(0, 10, 0));
  // The exact fall is 4.905. Fifty steps that each update the velocity before the position add up
  // to about 5.0, so the tolerance has to allow for stepping.
  EXPECT_NEAR(faller->transform().position().y, 10 - 0.5f * 9.81f, 0.15f);
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));

  Physics::setGravity({0, 2, 0});
  EXPECT_EQ(Physics::gravity(), Vector3(0, 2, 0));
  // After a second of falling the crate moves down at about 9.8. Without this reset the new upward
  // gravity would only slow it, and the check for 2 would fail.
  faller->setVelocity(Vector3::zero());
  seconds(1);
  EXPECT_NEAR(faller->velocity().y, 2.0f, 0.05f);
  EXPECT_EQ(floater->transform().position(), Vector3(0, 10, 0));
  floater->useGravity = true;  // a field change is picked up at the next step
  seconds(1);
  EXPECT_NEAR(floater->velocity().y, 2.0f, 0.05f);
}

TEST_F(PhysicsTest, DragSlowsAtItsRatePerSecond) {
  for (float drag : {0.0f, 0.5f, 2.0f}) {
    SCOPED_TRACE(drag);
    World w;
    GameObject* g = w.CreateObject("Body");
    g->AddComponent<SphereCollider>();
    Rigidbody* rb = floating(g);
    rb->drag = drag;
    rb->setVelocity({10, 0, 0});
    for (int i = 0; i < 50; ++i) w.physics().step(kStep);  // one second
    // Drag must compound as an exponential. At drag 2 the result is 10 * e^-2 = 1.353, while a
    // plain factor of 1 - 2 * 0.02 per step would end at 1.299, outside the tolerance.
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::exp(-drag), 0.01f);
  }
}

TEST_F(PhysicsTest, DirectRotationAndPositionTakeEffectAtOnce) {
  GameObject* g = object("Plank", {0, 2, 0});
  box(g, {10, 1, 1});
  Rigidbody* rb = floating(g);
  // Three frames are 0.05 s, enough for two fixed steps, so the body has already been simulated
  // when it is turned.
  frames(3);
  Quaternion q = Quaternion::Euler(0, 90, 0);
  rb->setRotation(q);
  EXPECT_LT(Quaternion::Angle(rb->rotation(), q), 0.01f);
  EXPECT_LT(Quaternion::Angle(rb->transform().rotation(), q), 0.01f);
  // The plank now lies along z, before any step.
  EXPECT_TRUE(Physics::Raycast({0, 10, 4}, {0, -1, 0}));
  // The plank is 10 long and 1 wide. Turned by 90 degrees it reaches 5 along z but only 0.5 along
  // x, so a ray at z = 4 hits and one at x = 4 misses.
  EXPECT_FALSE(Physics::Raycast({4, 10, 0}, {0, -1, 0}));
  rb->MovePosition({0, 2, 20});
  EXPECT_EQ(rb->transform().position(), Vector3(0, 2, 20));
  EXPECT_TRUE(Physics::Raycast({0, 10, 24}, {0, -1, 0}));
  // Later steps must neither undo the direct moves nor find a velocity left by them; the position
  // is compared exactly.
  frames(10);
  EXPECT_LT(Quaternion::Angle(rb->transform().rotation(), q), 0.01f);
  EXPECT_EQ(rb->transform().position(), Vector3(0, 2, 20));
  // A transform moved by game code is pushed into the body before the next step.
  rb->transform().setPosition({0, 2, -20});
  // Two frames last 0.033 s, longer than one fixed step, so at least one step is sure to run.
  frames(2);
  EXPECT_TRUE(Physics::Raycast({0, 10, -20}, {0, -1, 0}));
}

TEST_F(PhysicsTest, InactiveBodyKeepsItsVelocityAndPose) {
  GameObject* g = object("Dart", {0, 5, 0});
  sphere(g, 0.5f);
  Rigidbody* rb = floating(g);
  rb->setVelocity({3, 0, 0});
  seconds(0.5);
  g->SetActive(false);
  EXPECT_EQ(rb->velocity(), Vector3(3, 0, 0));
  Vector3 parked = g->transform().position();
  seconds(0.5);
  EXPECT_EQ(g->transform().position(), parked);
  // A velocity set while the object is inactive replaces the kept one and is what the body resumes
  // with. That is why x stays put after reactivation and only z advances, by 4 * 0.5 = 2.
  rb->setVelocity({0, 0, 4});
  EXPECT_EQ(rb->velocity(), Vector3(0, 0, 4));
  g->SetActive(true);
  EXPECT_EQ(rb->velocity(), Vector3(0, 0, 4));
  seconds(0.5);
  EXPECT_NEAR(g->transform().position().x, parked.x, 1e-4f);
  EXPECT_NEAR(g->transform().position().z, parked.z + 2.0f, 0.1f);  // 25 steps, give or take one
}

TEST_F(PhysicsTest, ChildCollidersJoinTheirAncestorsBody) {
  ground();
  GameObject* plane = object("Plane", {0, 3, 0});
  GameObject* hull = object("Hull", {0, 3, 0}, &plane->transform());
  GameObject* left = object("Left", {-2, 3, 0}, &hull->transform());
  GameObject* right = object("Right", {2, 3, 0}, &hull->transform());
  BoxCollider* l = box(left, Vector3::one());
  box(right, Vector3::one());
  left->transform().setLocalScale({1, 0.5f, 1});  // scale reaches the shape
  right->transform().setLocalScale({1, 0.5f, 1});
  Rigidbody* rb = plane->AddComponent<Rigidbody>();  // added last: the colliders move over to it
  seconds(0.1);
  EXPECT_EQ(world.physics().bodyCount(), 1);
  EXPECT_EQ(l->attachedRigidbody(), rb);
  seconds(3);
  // The boxes are squashed to a height of 0.5 and sit level with the plane's origin, so the origin
  // rests at half that height.
  EXPECT_NEAR(plane->transform().position().y, 0.25f, 0.02f);
  EXPECT_LT(Quaternion::Angle(plane->transform().rotation(), Quaternion::identity()), 0.5f);

  // Without the body the same colliders are static scenery: the body's removal leaves them in place.
  world.Destroy(rb);
  frames(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.rigidbody(), nullptr);
  EXPECT_NEAR(hit.point.y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, KinematicBodyMovesByItsTransformAndCarriesOthers) {
  // The lift's underside lies exactly on the ground's top, so these hooks would fire if a
  // kinematic body made contacts with static scenery.
  auto* groundHooks = ground()->gameObject().AddComponent<ContactCounter>();
  GameObject* lift = object("Lift", {0, 0.5f, 0});
  box(lift, {4, 1, 4});
  Rigidbody* liftBody = lift->AddComponent<Rigidbody>();
  liftBody->isKinematic = true;
  Rigidbody* load = crate({0, 1.5f, 0});
  seconds(0.5);
  EXPECT_EQ(lift->transform().position(), Vector3(0, 0.5f, 0));  // no gravity, resting on the ground
  EXPECT_EQ(groundHooks->enters, 0);  // kinematic and static pieces make no contacts
  // The lift climbs 2 units in 60 small moves, so the crate is pushed up steadily. One large jump
  // would put the lift inside it.
  for (int i = 1; i <= 60; ++i) {
    lift->transform().setPosition({0, 0.5f + i * (2.0f / 60), 0});
    frames(1);
  }
  seconds(1);
  EXPECT_NEAR(lift->transform().position().y, 2.5f, 1e-5f);
  EXPECT_NEAR(load->transform().position().y, 3.5f, 0.03f);  // carried up, resting on top
}

/// Positions and rotations of every body, frame by frame.
std::vector<float> pileTrace() {
  World w;
  GameObject* g = w.CreateObject("Ground");
  g->transform().setPosition({0, -0.5f, 0});
  g->AddComponent<BoxCollider>()->size = {20, 1, 20};
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 6; ++i) {
    GameObject* c = w.CreateObject("Crate");
    // The uneven offsets and tilts, with boxes and spheres alternating, make the bodies collide
    // off centre, where a small difference in the solver's order or state would grow into a
    // visible one.
    c->transform().setPosition({0.3f * (i % 2), 1.0f + 1.2f * i, 0.2f * (i % 3)});
    c->transform().setEulerAngles({10.0f * i, 25.0f * i, 5.0f});
    if (i % 2) c->AddComponent<SphereCollider>(); else c->AddComponent<BoxCollider>();
    bodies.push_back(c->AddComponent<Rigidbody>());
  }
  std::vector<float> out;
  for (int f = 0; f < 180; ++f) {
    w.frame(1.0 / 60.0);
    for (Rigidbody* rb : bodies) {
      Vector3 p = rb->transform().position();
      Quaternion q = rb->transform().rotation();
      // Seven floats per body, six bodies and 180 frames give 7560 values, always in the same
      // order, so two traces can be compared as raw memory.
      out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
  }
  return out;
}

TEST(PhysicsRepeat, SameSceneGivesByteIdenticalMotion) {
  // The runs follow each other in one process, so state that the first world leaves behind and the
  // second picks up would show as a difference too.
  std::vector<float> a = pileTrace();
  std::vector<float> b = pileTrace();
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
  EXPECT_LT(a[a.size() - 6], 8.0f);  // the pile came down
}

TEST_F(PhysicsTest, ABodySwitchedOffAndOnAgainReusesItsPhysicsMemory) {
  if (!physics_memory::Pooled()) GTEST_SKIP() << "sanitizer build: every block goes to the heap";
  ground();
  GameObject* g = object("Pooled", {0, 5, 0});
  sphere(g, 0.5f);
  box(object("Fin", {0, 5.5f, 0}, &g->transform()), Vector3::one());  // a compound of two
  g->AddComponent<Rigidbody>();
  auto cycle = [&] {
    g->SetActive(false);
    frames(1);
    g->SetActive(true);
    frames(1);
    EXPECT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}));  // back in the world, found by queries
  };
  // One cycle before counting lets the pool take from the heap what switching off and on needs;
  // the later cycles must then live on returned blocks.
  cycle();
  const size_t warm = physics_memory::ThreadCounts().fromHeap;
  ASSERT_GT(warm, 0u);  // the physics library allocates through the pool
  for (int i = 0; i < 20; ++i) cycle();
  // Exact equality: a single block fetched from the heap in any of the 20 cycles fails the test.
  EXPECT_EQ(physics_memory::ThreadCounts().fromHeap, warm);
}

}  // namespace
}  // namespace physics_test
