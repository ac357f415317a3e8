// Fast bodies against terrain and thin walls: a step longer than the body is thick must not carry
// it through.
#include "engine/terrain/Terrain.h"
#include "physics/PhysicsFixture.h"

namespace physics_test {
namespace {

constexpr float kStep = 0.02f;

TEST_F(PhysicsTest, FastBodyNeverPassesTerrainOrAThinWall) {
  struct Case {
    const char* name;
    bool terrain;   // else a wall 0.1 thick across the x axis at x = 0
    bool lateWall;  // the wall appears after the body is under way
  };
  // A unit box sweeps once it moves more than 1 a step. At 1.2 a step and this start it would jump
  // from just before the surface to wholly past it; 30 a step is far past the threshold.
  for (Case c : {Case{"terrain", true, false}, Case{"wall", false, false}, Case{"late wall", false, true}})
    for (float perStep : {1.2f, 30.0f}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(perStep) + " a step");
      World w;
      GameObject* barrier = nullptr;
      auto addBarrier = [&] {
        if (c.terrain) {
          barrier = w.CreateObject("Ground");
          barrier->transform().setPosition({-100, 5, -100});
          auto* t = barrier->AddComponent<Terrain>();
          t->size = {200, 40, 200};
          t->resolution = 33;
          t->seed = 3;
          t->roughness = 0.6f;
          t->flatRadius = 30;  // flat at y = 5 around the centre
          t->heights.clear();
          t->ensureHeights();
          barrier->AddComponent<TerrainCollider>();
        } else {
          barrier = w.CreateObject("Wall");
          barrier->AddComponent<BoxCollider>()->size = {0.1f, 20, 20};
        }
      };
      if (!c.lateWall) addBarrier();
      const int stepsBefore = 12;
      const float run = stepsBefore * perStep;
      GameObject* g = w.CreateObject("Jet");
      // Leading face 0.1 short of the surface after `stepsBefore` steps. Bullet stops a swept body
      // with its centre short of the surface (it sweeps a ball inside the box), not its face.
      g->transform().setPosition(c.terrain ? Vector3{0, 5 + 0.6f + run, 0} : Vector3{-0.6f - run, 0, 0});
      g->AddComponent<BoxCollider>()->size = Vector3::one();
      auto* rb = g->AddComponent<Rigidbody>();
      rb->useGravity = false;
      const Vector3 dir = c.terrain ? Vector3{0, -1, 0} : Vector3{1, 0, 0};
      rb->setVelocity(dir * (perStep / kStep));
      for (int i = 0; i < 60; ++i) {
        if (c.lateWall && i == 3) addBarrier();
        w.frame(1.0 / 60.0);
        const Vector3 p = g->transform().position();
        if (c.terrain)
          ASSERT_GT(p.y, 5) << "frame " << i;
        else
          ASSERT_LT(p.x, 0) << "frame " << i;
      }
    }
}

TEST_F(PhysicsTest, SweepMeetsABodyWhereThisStepLeftIt) {
  // A crate crosses the line of a swept round in the step the round gets there; the round meets
  // the crate where the step has moved it, not where it stood when the step began.
  struct Case {
    const char* name;
    float perStep;   // the crate's speed
    int stepsFirst;  // steps flown before the step of the crossing
    float ahead;     // where the round crosses, ahead of the crate's centre after that step
  };
  for (Case c : {Case{"fast crate, first step", 1.5f, 0, 0}, Case{"slow crate, after a while", 0.9f, 10, 0.45f}}) {
    SCOPED_TRACE(c.name);
    World w;
    GameObject* crate = w.CreateObject("Crate");
    crate->AddComponent<BoxCollider>()->size = Vector3::one();
    auto* crateBody = crate->AddComponent<Rigidbody>();
    crateBody->useGravity = false;
    crateBody->setVelocity({c.perStep / kStep, 0, 0});
    const float crossing = (c.stepsFirst + 1) * c.perStep + c.ahead;
    GameObject* shot = w.CreateObject("Round");
    shot->transform().setPosition({crossing, 0, -4 - 6.0f * c.stepsFirst});
    shot->layer = GameObject::kIgnoreRaycastLayer;
    shot->AddComponent<SphereCollider>()->radius = 0.1f;
    auto* shotBody = shot->AddComponent<Rigidbody>();
    shotBody->useGravity = false;
    shotBody->swept = true;
    shotBody->setVelocity({0, 0, 6 / kStep});
    for (int i = 0; i <= c.stepsFirst; ++i) w.physics().step(kStep);
    EXPECT_NEAR(crate->transform().position().x, (c.stepsFirst + 1) * c.perStep, 1e-3f);
    EXPECT_LT(shot->transform().position().z, -0.5f) << "stopped at the crate's face";
  }
}

TEST_F(PhysicsTest, BodiesMovedBetweenStepsAreMetAtTheirNewPlace) {
  // Two worlds: a heavy wall that stood in a fast crate's path from the start, and one moved there
  // between steps. The crate must meet both the same way, and overlap queries find the moved one.
  struct Scene {
    World w;
    Rigidbody* wall = nullptr;
    Rigidbody* crate = nullptr;
  };
  auto make = [](Scene& s, float wallX) {
    GameObject* wall = s.w.CreateObject("Wall");
    wall->transform().setPosition({wallX, 0, 0});
    wall->AddComponent<BoxCollider>()->size = {0.1f, 20, 20};
    s.wall = wall->AddComponent<Rigidbody>();
    s.wall->useGravity = false;
    s.wall->mass = 1000;
    GameObject* crate = s.w.CreateObject("Crate");
    crate->transform().setPosition({-0.6f - 3 * 30, 0, 0});
    crate->AddComponent<BoxCollider>()->size = Vector3::one();
    s.crate = crate->AddComponent<Rigidbody>();
    s.crate->useGravity = false;
    s.crate->setVelocity({30 / kStep, 0, 0});
  };
  for (bool probeOverlap : {false, true}) {
    SCOPED_TRACE(probeOverlap ? "with an overlap query after the move" : "no query");
    Scene standing, moved;
    make(standing, 0);
    make(moved, 50);
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE(i);
      if (i == 3) {  // just before the step that meets it
        moved.wall->setPosition({0, 0, 0});
        if (probeOverlap) {
          EXPECT_EQ(moved.w.physics().overlapSphere({0, 5, 0}, 0.2f).size(), 1u);
          EXPECT_EQ(moved.w.physics().overlapSphere({50, 5, 0}, 0.2f).size(), 0u);
        }
      }
      standing.w.physics().step(kStep);
      moved.w.physics().step(kStep);
      EXPECT_EQ(moved.crate->position(), standing.crate->position());
      EXPECT_EQ(moved.crate->velocity(), standing.crate->velocity());
      EXPECT_LT(moved.crate->position().x, 0);
    }
  }
}

}  // namespace
}  // namespace physics_test
