// Resting contact, contact hooks on collider and body objects, triggers, ignored pairs.
#include <stdexcept>

#include "physics/PhysicsFixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, CrateDroppedOnGroundComesToRestOnIt) {
  ground();
  Rigidbody* rb = crate({0, 3, 0});
  rb->transform().setEulerAngles({0, 30, 0});
  seconds(3);
  Vector3 p = rb->transform().position();
  EXPECT_NEAR(p.y, 0.5f, 0.02f);  // half its height above the ground's top
  EXPECT_NEAR(p.x, 0.0f, 1e-3f);
  EXPECT_NEAR(p.z, 0.0f, 1e-3f);
  EXPECT_LT(rb->velocity().magnitude(), 0.05f);
  EXPECT_NEAR(rb->transform().eulerAngles().y, 30.0f, 0.1f);
  EXPECT_EQ(rb->position(), rb->transform().position());
}

/// Throws from every contact hook, to show the others still run.
class Throwing : public Behaviour {
 public:
  void OnCollisionEnter(const Collision&) override { throw std::runtime_error("boom"); }
};

TEST_F(PhysicsTest, HooksReachColliderObjectAndBodyObjectOnBothSides) {
  BoxCollider* floor = ground();
  floor->gameObject().AddComponent<Throwing>();
  auto* groundHooks = floor->gameObject().AddComponent<ContactCounter>();
  // A body whose only collider sits on a child: hooks go to both objects.
  GameObject* body = object("Crate", {0, 1.0f, 0});
  auto* bodyHooks = body->AddComponent<ContactCounter>();
  auto* rb = body->AddComponent<Rigidbody>();
  GameObject* hull = object("Hull", {0, 2.0f, 0}, &body->transform());  // 1 above the body
  BoxCollider* hullBox = box(hull, Vector3::one());
  auto* hullHooks = hull->AddComponent<ContactCounter>();
  // A trigger zone the crate falls through on its way down.
  BoxCollider* zone = box(object("Zone", {0, 0.9f, 0}), {4, 0.2f, 4}, true);
  auto* zoneHooks = zone->gameObject().AddComponent<ContactCounter>();

  seconds(2);
  for (ContactCounter* c : {groundHooks, bodyHooks, hullHooks}) {
    EXPECT_EQ(c->enters, 1);
    EXPECT_GT(c->stays, 60);  // every step since landing
  }
  EXPECT_EQ(groundHooks->stays, bodyHooks->stays);
  EXPECT_EQ(bodyHooks->stays, hullHooks->stays);
  EXPECT_EQ(world.log.count("ERROR: Component.OnCollisionEnter on 'Ground': boom"), 1);

  // What each side hears about the other.
  const Collision& g = groundHooks->lastEnter;
  EXPECT_EQ(g.gameObject, body);  // the other body's object, not the child's
  EXPECT_EQ(g.collider, hullBox);
  EXPECT_EQ(g.rigidbody, rb);
  ASSERT_FALSE(g.contacts.empty());
  EXPECT_LT(g.contacts[0].normal.y, -0.99f);  // from the crate toward the ground: downward
  EXPECT_NEAR(g.contacts[0].point.y, 0.0f, 0.05f);
  const Collision& h = hullHooks->lastEnter;
  EXPECT_EQ(h.gameObject, &floor->gameObject());
  EXPECT_EQ(h.collider, floor);
  EXPECT_EQ(h.rigidbody, nullptr);
  EXPECT_GT(h.contacts[0].normal.y, 0.99f);  // from the ground toward the crate
  // Falling 1.5 m: about 5.4 m/s at impact, the ground's velocity relative to the crate's.
  EXPECT_NEAR(h.relativeVelocity.y, 5.4f, 0.35f);
  EXPECT_NEAR(g.relativeVelocity.y, -5.4f, 0.35f);

  // The trigger: one entry on each side, no push and no collision hooks.
  EXPECT_EQ(zoneHooks->triggers, 1);
  EXPECT_EQ(zoneHooks->lastTrigger, hullBox);
  EXPECT_EQ(zoneHooks->enters + zoneHooks->stays, 0);
  EXPECT_EQ(hullHooks->triggers, 1);
  EXPECT_EQ(bodyHooks->triggers, 1);
  EXPECT_EQ(bodyHooks->lastTrigger, zone);
  EXPECT_NEAR(body->transform().position().y, -0.5f, 0.02f);  // the hull rests on the ground
}

TEST_F(PhysicsTest, BodyOfSeveralCollidersIsOneContactInContactFromItsFirstStep) {
  auto* groundHooks = ground()->gameObject().AddComponent<ContactCounter>();
  // Two skids under one body land together: one contact for the body and the ground.
  GameObject* body = object("Sled", {0, 1.0f, 0});
  auto* bodyHooks = body->AddComponent<ContactCounter>();
  body->AddComponent<Rigidbody>();
  std::vector<ContactCounter*> skidHooks;
  for (float x : {-1.0f, 1.0f}) {
    GameObject* skid = object("Skid", {x, 1.0f, 0}, &body->transform());
    box(skid, {0.5f, 0.5f, 2});
    skidHooks.push_back(skid->AddComponent<ContactCounter>());
  }
  for (int i = 0; i < 120 && bodyHooks->enters == 0; ++i) frames(1);
  ASSERT_EQ(bodyHooks->enters, 1);
  EXPECT_EQ(bodyHooks->stays, 1);  // the first step of the contact is in contact too
  EXPECT_EQ(groundHooks->enters, 1);
  EXPECT_EQ(groundHooks->stays, 1);
  seconds(1);
  EXPECT_EQ(bodyHooks->enters, 1);
  EXPECT_EQ(groundHooks->enters, 1);
  EXPECT_EQ(groundHooks->stays, bodyHooks->stays);  // once per step, not once per skid
  for (ContactCounter* c : skidHooks) {
    EXPECT_EQ(c->enters, 1);
    EXPECT_EQ(c->stays, bodyHooks->stays);
  }
}

TEST_F(PhysicsTest, HooksSkipDisabledBehavioursAndEndWithTheObject) {
  auto* groundHooks = ground()->gameObject().AddComponent<ContactCounter>();
  Rigidbody* a = crate({0, 0.6f, 0}, "A");
  auto* off = a->gameObject().AddComponent<ContactCounter>();
  off->setEnabled(false);
  auto* on = a->gameObject().AddComponent<ContactCounter>();
  seconds(0.5);
  EXPECT_EQ(off->enters + off->stays, 0);
  EXPECT_EQ(on->enters, 1);
  world.Destroy(&a->gameObject());
  frames(1);  // freed at the end of this frame
  int stays = groundHooks->stays;
  frames(3);
  EXPECT_EQ(groundHooks->stays, stays);
  EXPECT_EQ(world.physics().bodyCount(), 0);
}

TEST_F(PhysicsTest, FastShotHitsAThinWallUnlessThePairIsIgnored) {
  for (bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "ignored" : "not ignored");
    World w;
    GameObject* wallObj = w.CreateObject("Wall");
    wallObj->transform().setPosition({10, 0, 0});
    auto* wall = wallObj->AddComponent<BoxCollider>();
    wall->size = {0.2f, 5, 5};
    auto* wallHooks = wallObj->AddComponent<ContactCounter>();
    GameObject* shot = w.CreateObject("Shot");
    auto* ball = shot->AddComponent<SphereCollider>();
    ball->radius = 0.1f;
    Rigidbody* rb = shot->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->setVelocity({300, 0, 0});  // 6 m per step, thirty times the wall's thickness
    if (ignored) Physics::IgnoreCollision(*ball, *wall);
    for (int i = 0; i < 30; ++i) w.frame(1.0 / 60.0);
    EXPECT_EQ(wallHooks->enters, ignored ? 0 : 1);
    EXPECT_EQ(shot->transform().position().x < 10.0f, !ignored);
  }
}

TEST_F(PhysicsTest, TriggerOnABodyEntersWhatItFallsThrough) {
  BoxCollider* floor = ground();
  auto* groundHooks = floor->gameObject().AddComponent<ContactCounter>();
  GameObject* probe = object("Probe", {0, 2, 0});
  auto* probeHooks = probe->AddComponent<ContactCounter>();
  probe->AddComponent<Rigidbody>();
  GameObject* sensor = object("Sensor", {0, 2, 0}, &probe->transform());
  SphereCollider* s = sphere(sensor, 0.5f);
  s->isTrigger = true;
  seconds(1.5);
  EXPECT_LT(probe->transform().position().y, -2.0f);  // nothing solid: it falls through
  EXPECT_EQ(groundHooks->triggers, 1);
  EXPECT_EQ(groundHooks->lastTrigger, s);
  EXPECT_EQ(probeHooks->triggers, 1);
  EXPECT_EQ(probeHooks->lastTrigger, floor);
  EXPECT_EQ(groundHooks->enters + groundHooks->stays + probeHooks->enters, 0);
}

struct IgnoreCase {
  const char* name;
  double restoreAfter;  ///< seconds until the pair collides again; < 0 = never
  bool restsOnGround;
};

TEST_F(PhysicsTest, IgnoredPairPassesThroughUntilRestored) {
  for (IgnoreCase c : {IgnoreCase{"ignored", -1, false}, IgnoreCase{"restored in flight", 0.1, true}}) {
    SCOPED_TRACE(c.name);
    World w;
    GameObject* g = w.CreateObject("Ground");
    g->transform().setPosition({0, -0.5f, 0});
    auto* floor = g->AddComponent<BoxCollider>();
    floor->size = {40, 1, 40};
    GameObject* cr = w.CreateObject("Crate");
    cr->transform().setPosition({0, 1, 0});
    auto* hull = cr->AddComponent<BoxCollider>();
    cr->AddComponent<Rigidbody>();
    auto* hooks = cr->AddComponent<ContactCounter>();
    Physics::IgnoreCollision(*hull, *floor);
    Physics::IgnoreCollision(*floor, *hull);  // the same pair, either way round
    for (int i = 0; i < 120; ++i) {
      if (c.restoreAfter >= 0 && i == static_cast<int>(c.restoreAfter * 60)) Physics::IgnoreCollision(*hull, *floor, false);
      w.frame(1.0 / 60.0);
    }
    float y = cr->transform().position().y;
    if (c.restsOnGround) {
      EXPECT_NEAR(y, 0.5f, 0.02f);
      EXPECT_EQ(hooks->enters, 1);
    } else {
      EXPECT_LT(y, -10.0f);
      EXPECT_EQ(hooks->enters + hooks->stays, 0);
    }
  }
}

TEST_F(PhysicsTest, ABodyPassesThroughWhileAnyOfItsCollidersIsIgnored) {
  // A body's colliders meet the floor as one Bullet object: the pair stays ignored until the last
  // of its colliders' ignores ends.
  struct Case {
    const char* name;
    bool restoreHull, restoreNose;
    bool restsOnGround;
  };
  for (Case c : {Case{"hull restored", true, false, false}, Case{"nose restored", false, true, false},
                 Case{"both restored", true, true, true}}) {
    SCOPED_TRACE(c.name);
    World w;
    GameObject* g = w.CreateObject("Ground");
    g->transform().setPosition({0, -0.5f, 0});
    auto* floor = g->AddComponent<BoxCollider>();
    floor->size = {40, 1, 40};
    GameObject* cr = w.CreateObject("Crate");
    cr->transform().setPosition({0, 3, 0});
    auto* hull = cr->AddComponent<BoxCollider>();
    cr->AddComponent<Rigidbody>();
    GameObject* n = w.CreateObject("Nose", &cr->transform());
    n->transform().setPosition({0, 3, 0.6f});
    auto* nose = n->AddComponent<SphereCollider>();
    nose->radius = 0.3f;
    Physics::IgnoreCollision(*hull, *floor);
    Physics::IgnoreCollision(*nose, *floor);
    for (int i = 0; i < 120; ++i) {
      if (i == 6) {
        if (c.restoreHull) Physics::IgnoreCollision(*hull, *floor, false);
        if (c.restoreNose) Physics::IgnoreCollision(*nose, *floor, false);
      }
      w.frame(1.0 / 60.0);
    }
    const float y = cr->transform().position().y;
    if (c.restsOnGround)
      EXPECT_NEAR(y, 0.5f, 0.05f);
    else
      EXPECT_LT(y, -10.0f);
  }
}

TEST_F(PhysicsTest, DeactivationEndsAnIgnoredPair) {
  BoxCollider* floor = ground();
  Rigidbody* rb = crate({0, 1, 0});
  Physics::IgnoreCollision(*rb->GetComponent<BoxCollider>(), *floor);
  frames(6);
  rb->gameObject().SetActive(false);
  rb->gameObject().SetActive(true);  // as a pooled object coming back
  seconds(2);
  EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsTest, ProjectilesAndEffectsNeitherTouchEachOtherNorStopRays) {
  ground();
  ContactCounter* onGround = nullptr;
  // Two rounds on the ignore-raycast layer dropped one onto the other, the lower just above the
  // ground: the rounds never touch each other, the ground still stops the lower one.
  Rigidbody* low = crate({0, 0.6f, 0}, "Low");
  Rigidbody* high = crate({0, 1.7f, 0}, "High");
  low->gameObject().layer = high->gameObject().layer = GameObject::kIgnoreRaycastLayer;
  onGround = low->gameObject().AddComponent<ContactCounter>();
  auto* onRound = high->gameObject().AddComponent<ContactCounter>();
  seconds(1.0);
  EXPECT_GT(onGround->enters, 0) << "a round still hits the ground";
  EXPECT_EQ(onRound->lastEnter.gameObject, world.Find("Ground")) << "the upper round fell through the lower";
  EXPECT_NEAR(high->transform().position().y, low->transform().position().y, 0.05f);

  // A ray down through both rounds reaches the ground; once the upper one leaves the layer, the
  // next step puts it back in the rays' way.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20));
  EXPECT_EQ(&hit.collider->gameObject(), world.Find("Ground"));
  high->gameObject().layer = 0;
  frames(2);  // past the next physics step
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20));
  EXPECT_EQ(&hit.collider->gameObject(), &high->gameObject());
}

}  // namespace
}  // namespace physics_test
