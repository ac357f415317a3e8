// Ray casts and sphere overlaps.
#include <algorithm>
#include <cmath>
#include <random>

#include "physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class QueryTest : public PhysicsTest {
 protected:
  void SetUp() override {
    floor = ground();
    zone = box(object("Zone", {0, 6, 0}), {4, 1, 4}, true);
    ball = sphere(object("Ball", {0, 3, 0}), 1.0f);
    ballBody = ball->gameObject().AddComponent<Rigidbody>();
    ballBody->useGravity = false;
    // A body whose collider sits on a child, 3 to the side.
    GameObject* ship = object("Ship", {10, 2, 0});
    shipBody = ship->AddComponent<Rigidbody>();
    shipBody->useGravity = false;
    wing = box(object("Wing", {13, 2, 0}, &ship->transform()), {2, 0.5f, 2});
  }
  BoxCollider *floor = nullptr, *zone = nullptr, *wing = nullptr;
  SphereCollider* ball = nullptr;
  Rigidbody *ballBody = nullptr, *shipBody = nullptr;
};

TEST_F(QueryTest, RaycastFindsTheNearestSolidWithPointNormalAndDistance) {
  RaycastHit hit;
  // From above the trigger: it is passed through, the ball's top is hit.
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, ball);
  EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  EXPECT_EQ(hit.rigidbody(), ballBody);
  EXPECT_EQ(hit.gameObject(), &ball->gameObject());

  // A child collider reports itself, and its body's object as the hit's transform.
  ASSERT_TRUE(Physics::Raycast(Ray({13, 10, 0}, {0, -1, 0}), hit, 100));
  EXPECT_EQ(hit.collider, wing);
  EXPECT_NEAR(hit.point.y, 2.25f, 1e-3f);
  EXPECT_EQ(hit.rigidbody(), shipBody);
  EXPECT_EQ(hit.transform(), &shipBody->transform());

  // Sideways into the ground's edge, with an unnormalised direction.
  ASSERT_TRUE(Physics::Raycast({-30, -0.5f, 0}, {5, 0, 0}, hit));
  EXPECT_EQ(hit.collider, floor);
  EXPECT_NEAR(hit.point.x, -20.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);

  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 5.9f));     // stops short of the ball
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 1, 0}));             // nothing above
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 0, 0}));             // no direction
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, -1.0f));     // negative length
}

TEST_F(QueryTest, RaycastAllSortsEveryHitNearestFirst) {
  std::vector<RaycastHit> hits = Physics::RaycastAll({0, 10, 0}, {0, -1, 0});
  ASSERT_EQ(hits.size(), 2u);  // the trigger is not among them
  EXPECT_EQ(hits[0].collider, ball);
  EXPECT_EQ(hits[1].collider, floor);
  EXPECT_NEAR(hits[1].distance, 10.0f, 1e-3f);
  EXPECT_EQ(Physics::RaycastAll({0, 10, 0}, {0, -1, 0}, 7).size(), 1u);
}

TEST_F(QueryTest, RaycastSeesABodyMovedThisFrame) {
  frames(2);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));  // rays have looked since the step
  ballBody->setPosition({0, 3, 8});
  ASSERT_TRUE(Physics::Raycast({0, 10, 8}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, ball);
  // Moved again, far away, before any step: found there, and no longer where it was.
  ballBody->setPosition({-100, 50, -100});
  ASSERT_TRUE(Physics::Raycast({-100, 60, -100}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, ball);
  ASSERT_TRUE(Physics::Raycast({0, 10, 8}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, floor);
  bool fan[2];
  const Vector3 down[2] = {{0, -1, 0}, {0, -1, 0.001f}};
  Physics::Raycast({-100, 60, -100}, down, 20.0f, fan);
  EXPECT_TRUE(fan[0] && fan[1]);
  // And a collider created this frame, before any step.
  BoxCollider* fresh = box(object("Fresh", {-5, 1, 0}), Vector3::one());
  ASSERT_TRUE(Physics::Raycast({-5, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, fresh);
}

TEST_F(QueryTest, RaysStopSeeingWhatLeftAndSeeWhatCameBetweenSteps) {
  frames(2);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, ball);
  ball->gameObject().SetActive(false);
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, floor);
  ball->gameObject().SetActive(true);
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, ball);
  // Gone for good at the end of the frame: no ray reaches it after that, stepped or not.
  world.Destroy(&ball->gameObject());
  frames(1);
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, floor);
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 9.0f));
}

/// A field of balls, some of them bodies and every tenth on the ignore-raycast layer, against rays in
/// every direction: the nearest hit, the yes-or-no cast, the list of all hits and fans of rays must
/// agree with the geometry, before the first step and after bodies have moved.
TEST_F(PhysicsTest, RaysAgreeWithTheGeometryTheyCross) {
  struct Ball {
    SphereCollider* collider;
    bool seen;
  };
  std::vector<Ball> balls;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> coord(-15, 15), size(0.5f, 3), unit(-1, 1);
  for (int i = 0; i < 80; ++i) {
    GameObject* g = object("B" + std::to_string(i), {coord(rng), coord(rng), coord(rng)});
    const bool unseen = i % 10 == 0;
    if (unseen) g->layer = GameObject::kIgnoreRaycastLayer;
    balls.push_back({sphere(g, size(rng)), !unseen});
    if (i % 3 == 0) {
      auto* rb = g->AddComponent<Rigidbody>();
      rb->useGravity = false;
      rb->setVelocity({unit(rng) * 20, unit(rng) * 20, unit(rng) * 20});
    }
  }
  auto check = [&] {
    for (int r = 0; r < 300; ++r) {
      SCOPED_TRACE(r);
      const Vector3 o{coord(rng), coord(rng), coord(rng)};
      const Vector3 d = Vector3{unit(rng), unit(rng), unit(rng)}.normalized();
      const float length = r % 4 == 0 ? Physics::kInfinity : 5 + 60 * (unit(rng) + 1);
      float nearest = Physics::kInfinity;
      Collider* first = nullptr;
      size_t crossed = 0;
      for (const Ball& b : balls) {
        if (!b.seen) continue;
        const Vector3 c = b.collider->transform().position() - o;
        const float along = Vector3::Dot(c, d), rr = b.collider->radius * b.collider->radius;
        const float miss2 = Vector3::Dot(c, c) - along * along;
        if (miss2 > rr) continue;
        const float t = along - std::sqrt(rr - miss2);
        if (t < 0 || t > length) continue;
        ++crossed;
        if (t < nearest) nearest = t, first = b.collider;
      }
      // Rays that graze a ball, or start or end at or inside one, are left out: the shape test's
      // tolerance decides those.
      bool grazing = false;
      for (const Ball& b : balls) {
        const Vector3 c = b.collider->transform().position() - o;
        const float along = Vector3::Dot(c, d);
        const float miss = std::sqrt(std::max(0.0f, Vector3::Dot(c, c) - along * along));
        grazing |= std::abs(miss - b.collider->radius) < 0.05f || c.magnitude() < b.collider->radius + 0.05f ||
                   std::abs((c - d * std::min(along, length)).magnitude() - b.collider->radius) < 0.05f;
      }
      if (grazing) continue;
      RaycastHit hit;
      ASSERT_EQ(Physics::Raycast(o, d, hit, length), first != nullptr);
      EXPECT_EQ(Physics::Raycast(o, d, length), first != nullptr);
      EXPECT_EQ(Physics::RaycastAll(o, d, length).size(), crossed);
      if (!first) continue;
      EXPECT_EQ(hit.collider, first);
      EXPECT_NEAR(hit.distance, nearest, 0.02f);
    }
  };
  // Fans from one point, more than one walk takes and with one ray that has no direction: the
  // same answers as one ray at a time.
  auto checkFans = [&] {
    for (int f = 0; f < 30; ++f) {
      SCOPED_TRACE(f);
      const Vector3 o{coord(rng), coord(rng), coord(rng)};
      std::vector<Vector3> dirs(40);
      for (Vector3& d : dirs) d = {unit(rng), unit(rng), unit(rng)};
      dirs[5] = Vector3::zero();
      bool hits[40];
      Physics::Raycast(o, dirs, 25.0f, hits);
      for (size_t i = 0; i < dirs.size(); ++i) EXPECT_EQ(hits[i], Physics::Raycast(o, dirs[i], 25.0f)) << i;
    }
  };
  check();
  checkFans();
  frames(5);
  check();
  checkFans();
}

/// The same for turned, scaled and moving boxes (every aircraft is one): a ray hits a box that its
/// segment enters, at the face it enters through, and never the box it starts inside.
TEST_F(PhysicsTest, RaysAgreeWithTurnedBoxesTheyCross) {
  std::vector<BoxCollider*> boxes;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> coord(-15, 15), size(0.5f, 6), unit(-1, 1), angle(0, 360);
  for (int i = 0; i < 60; ++i) {
    GameObject* g = object("C" + std::to_string(i), {coord(rng), coord(rng), coord(rng)});
    g->transform().setEulerAngles({angle(rng), angle(rng), angle(rng)});
    boxes.push_back(box(g, {size(rng), size(rng), size(rng)}));
    if (i % 3 == 0) {
      auto* rb = g->AddComponent<Rigidbody>();
      rb->useGravity = false;
      rb->setVelocity({unit(rng) * 20, unit(rng) * 20, unit(rng) * 20});
      rb->setAngularVelocity({unit(rng) * 3, unit(rng) * 3, unit(rng) * 3});
    } else if (i % 3 == 1) {
      g->transform().setLocalScale({1.5f, 0.5f, 2});
    }
  }
  // Entry fraction of the segment into box b grown by `pad` (negative inside it or when missed).
  auto enters = [](const BoxCollider* b, Vector3 o, Vector3 d, float length, float pad, Vector3* normal) {
    const Transform& t = b->transform();
    const Vector3 s = t.localScale();
    const Vector3 h{b->size.x * s.x / 2 + pad, b->size.y * s.y / 2 + pad, b->size.z * s.z / 2 + pad};
    const Vector3 a = t.InverseTransformDirection(o - t.position()), v = t.InverseTransformDirection(d * length);
    float t0 = 0, t1 = 1;
    int axis = -1;
    for (int k = 0; k < 3; ++k) {
      const float ak = k == 0 ? a.x : k == 1 ? a.y : a.z, vk = k == 0 ? v.x : k == 1 ? v.y : v.z;
      const float hk = k == 0 ? h.x : k == 1 ? h.y : h.z;
      float tn = (-hk - ak) / vk, tf = (hk - ak) / vk;
      if (tn > tf) std::swap(tn, tf);
      if (tn > t0) t0 = tn, axis = k;
      t1 = std::min(t1, tf);
      if (t0 > t1) return -1.0f;
    }
    if (axis < 0) return -1.0f;
    if (normal) {
      const float vk = axis == 0 ? v.x : axis == 1 ? v.y : v.z;
      Vector3 n;
      (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = vk > 0 ? -1 : 1;
      *normal = t.rotation() * n;
    }
    return t0;
  };
  auto check = [&] {
    int hitsSeen = 0;
    for (int r = 0; r < 400; ++r) {
      SCOPED_TRACE(r);
      const Vector3 o{coord(rng), coord(rng), coord(rng)};
      const Vector3 d = Vector3{unit(rng), unit(rng), unit(rng)}.normalized();
      const float length = 5 + 30 * (unit(rng) + 1);
      float nearest = 2;
      BoxCollider* first = nullptr;
      Vector3 normal;
      bool grazing = false;
      for (BoxCollider* b : boxes) {
        Vector3 n;
        const float t = enters(b, o, d, length, 0, &n);
        // A box a little larger or smaller answers otherwise: the shape's tolerance decides.
        grazing |= (enters(b, o, d, length, 0.05f, nullptr) >= 0) != (enters(b, o, d, length, -0.05f, nullptr) >= 0);
        if (t >= 0 && t < nearest) nearest = t, first = b, normal = n;
      }
      if (grazing) continue;
      RaycastHit hit;
      ASSERT_EQ(Physics::Raycast(o, d, hit, length), first != nullptr);
      EXPECT_EQ(Physics::Raycast(o, d, length), first != nullptr);
      const Vector3 fan[3] = {d, -d, Vector3::Cross(d, Vector3::up())};
      bool fanHits[3];
      Physics::Raycast(o, fan, length, fanHits);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(fanHits[k], Physics::Raycast(o, fan[k], length)) << k;
      if (!first) continue;
      ++hitsSeen;
      EXPECT_EQ(hit.collider, first);
      EXPECT_NEAR(hit.distance, nearest * length, 0.02f);
      EXPECT_GT(Vector3::Dot(hit.normal, normal), 0.999f);
    }
    EXPECT_GT(hitsSeen, 40);  // the field is dense enough to test hits, not only misses
  };
  check();
  frames(5);
  check();
}

TEST_F(QueryTest, OverlapSphereFindsCollidersTouchingOrInside) {
  struct Case {
    const char* name;
    Vector3 centre;
    float radius;
    std::vector<Collider*> expected;
  };
  std::vector<Case> cases = {
      {"ball surface just reached", {0, 5.9f, 0}, 2.0f, {zone, ball}},  // ball top at 4, zone bottom at 5.5
      {"inside the trigger only", {0, 6, 0}, 0.1f, {zone}},
      {"deep inside the ground", {5, -0.5f, 5}, 0.1f, {floor}},
      {"child collider, not its body", {13, 3, 0}, 1.0f, {wing}},
      {"a gap between", {0, 4.6f, 0}, 0.4f, {}},
      {"nothing far away", {100, 100, 100}, 5.0f, {}},
      {"negative radius", {0, 3, 0}, -1.0f, {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Collider*> got = Physics::OverlapSphere(c.centre, c.radius);
    std::sort(got.begin(), got.end());
    std::sort(c.expected.begin(), c.expected.end());
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace
}  // namespace physics_test
