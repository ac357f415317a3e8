/*
 * Tests how pooled instances are handed out, reset, returned and reused. A test builds its own
 * PoolScene, makes templates in code, asks the pool manager for instances, and returns them
 * through Destroying() or by letting their lifetime run out. Reuse is proved by comparing pointers
 * and by world.objectsCreated(), which must stand still when an idle instance is taken, while
 * instanceCount() shows what the pool keeps listed. The pool is reached through the static
 * WeaponSystem::Pool, so a live scene with a manager that has ticked once is a precondition for
 * spawning.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/visual/LineRenderer.h"
#include "pool_fixture.h"
#include "weapons/WeaponSystemManager.h"

using engine::Quaternion;
using engine::Vector3;
using pool_test::PoolScene;
using TolmWeaponSystem::ObjectPool;
using TolmWeaponSystem::WeaponSystem;

TEST(ObjectPool, RequestBeforeTheManagersFirstTickSpawnsNothing) {
  PoolScene s(true, /*started=*/false);
  ASSERT_TRUE(WeaponSystem::Pool);  // set when the WeaponSystemManager was created
  engine::GameObject* tpl = s.pooledTemplate("Shot", 0);
  // Read after the template is built, so only the refused request could change the count.
  const uint64_t before = s.t.world.objectsCreated();
  EXPECT_EQ(s.pool().Instantiate(tpl, {}, Quaternion::identity()), nullptr);
  EXPECT_EQ(s.t.world.objectsCreated(), before);
  s.t.frames(1);
  EXPECT_NE(s.pool().Instantiate(tpl, {}, Quaternion::identity()), nullptr);
}

TEST(ObjectPool, WeaponSystemPoolIsAbsentWithoutAManagerAndAfterItsDestruction) {
  {
    // The inner block ends this scene before the second one is built, so the two worlds never
    // coexist.
    PoolScene s;
    ASSERT_TRUE(WeaponSystem::Pool);
    engine::Destroy(s.t.find("Pool"));
    // The frame lets the destruction go through before the reference is read.
    s.t.frames(1);
    EXPECT_FALSE(WeaponSystem::Pool);  // stale, reads as absent
  }
  PoolScene none(false);
  // A WeaponSystemManager on its own does not supply a pool; an ObjectPoolManager has to be in the
  // scene too.
  none.t.load(R"({"objects":[{"name":"Holder","components":[{"type":"WeaponSystemManager"}]}]})");
  EXPECT_FALSE(WeaponSystem::Pool);
}

TEST(ObjectPool, SimultaneousRequestsMakeInstancesAndTheFirstClonedIsReusedFirst) {
  PoolScene s;
  engine::GameObject* tpl = s.pooledTemplate("Shot", 0);
  engine::GameObject* a = s.pool().Instantiate(tpl, {1, 0, 0}, Quaternion::identity());
  engine::GameObject* b = s.pool().Instantiate(tpl, {2, 0, 0}, Quaternion::identity());
  ASSERT_NE(a, b);
  EXPECT_EQ(s.pool().instanceCount(), 2u);
  EXPECT_EQ(PoolScene::poolOf(a).Prefab.get(), tpl);
  // b goes back before a, so a queue ordered by return time would hand out b first. Getting a and
  // then b shows that clone order decides.
  PoolScene::poolOf(b).Destroying();
  PoolScene::poolOf(a).Destroying();
  EXPECT_FALSE(a->activeSelf());
  const uint64_t created = s.t.world.objectsCreated();
  EXPECT_EQ(s.pool().Instantiate(tpl, {3, 0, 0}, Quaternion::identity()), a);
  EXPECT_EQ(s.pool().Instantiate(tpl, {4, 0, 0}, Quaternion::identity()), b);
  EXPECT_EQ(s.t.world.objectsCreated(), created);  // warm: nothing new
  EXPECT_EQ(a->transform().position(), (Vector3{3, 0, 0}));
}

TEST(ObjectPool, ReuseTakesTheFirstClonedReturnedInstanceWhateverTheReturnOrder) {
  PoolScene s;
  engine::GameObject* shot = s.pooledTemplate("Shot", 0);
  engine::GameObject* flash = s.pooledTemplate("Flash", 0);
  std::vector<engine::GameObject*> shots;
  for (int i = 0; i < 5; ++i) {
    shots.push_back(s.pool().Instantiate(shot, {}, Quaternion::identity()));
    // These flash instances stay live and sit between the shots in creation order, so the search
    // for an idle shot has to pass over them.
    s.pool().Instantiate(flash, {}, Quaternion::identity());  // another template in between
  }
  // Shot 3 is returned first and shot 2 last, so neither oldest-return nor newest-return order
  // would start with shot 0.
  for (int i : {3, 1, 4, 0, 2}) PoolScene::poolOf(shots[i]).Destroying();
  PoolScene::poolOf(shots[4]).Destroying();  // returned twice: still handed out once
  engine::Destroy(shots[1]);                 // destroyed elsewhere: skipped
  // Lets the destruction of shots[1] finish, so the pool meets a dead entry when it searches.
  s.t.frames(1);
  const uint64_t created = s.t.world.objectsCreated();
  // Index 1 is absent because that instance was destroyed; the other four come back in clone
  // order.
  for (int i : {0, 2, 3, 4}) EXPECT_EQ(s.pool().Instantiate(shot, {}, Quaternion::identity()), shots[i]) << i;
  EXPECT_EQ(s.t.world.objectsCreated(), created);
  // All four surviving shots are live now. Had the double return of shots[4] made it available
  // twice, this request would reuse it and the created count would not rise by one.
  s.pool().Instantiate(shot, {}, Quaternion::identity());
  EXPECT_EQ(s.t.world.objectsCreated(), created + 1);  // every live one is taken: a new clone
  PoolScene::poolOf(shots[3]).Destroying();
  PoolScene::poolOf(shots[0]).Destroying();
  EXPECT_EQ(s.pool().Instantiate(shot, {}, Quaternion::identity()), shots[0]);
}

TEST(ObjectPool, InstancesAreKeyedByTemplate) {
  PoolScene s;
  engine::GameObject* shot = s.pooledTemplate("Shot", 0);
  engine::GameObject* flash = s.pooledTemplate("Flash", 0);
  engine::GameObject* a = s.pool().Instantiate(shot, {}, Quaternion::identity());
  PoolScene::poolOf(a).Destroying();
  // a is idle at this point, so a pool that ignored the template would hand it out here.
  engine::GameObject* f = s.pool().Instantiate(flash, {}, Quaternion::identity());
  EXPECT_NE(f, a);
  EXPECT_EQ(s.pool().instanceCount(), 2u);
  EXPECT_EQ(s.pool().Instantiate(nullptr, {}, Quaternion::identity()), nullptr);  // absent template
}

TEST(ObjectPool, SpawnPlacesResetsAndActivates) {
  PoolScene s;
  engine::GameObject* tpl = s.pooledTemplate("Shot", 0);
  const Quaternion r = Quaternion::Euler(0, 90, 0);
  engine::GameObject* a = s.pool().Instantiate(tpl, {5, 6, 7}, r);
  EXPECT_EQ(a->transform().position(), (Vector3{5, 6, 7}));
  EXPECT_NEAR(Quaternion::Angle(a->transform().rotation(), r), 0, 1e-3);
  EXPECT_EQ(a->transform().localScale(), (Vector3{2, 2, 2}));
  // The template has playOnAwake off, so a playing system shows that the spawn itself started it.
  EXPECT_TRUE(a->GetComponent<engine::ParticleSystem>()->isPlaying());
  // The trail is emptied (negative time) and restored 0.01 s later.
  EXPECT_FLOAT_EQ(a->GetComponent<engine::TrailRenderer>()->time, -0.5f);
  // Two frames cover the 0.01 s delay after which the trail gets its own length back.
  s.t.frames(2);
  EXPECT_FLOAT_EQ(a->GetComponent<engine::TrailRenderer>()->time, 0.5f);
}

TEST(ObjectPool, ReturnedInstanceKeepsTheLastSpawnPoseAndIsSwitchedOff) {
  PoolScene s;
  engine::GameObject* tpl = s.pooledTemplate("Shot", 0);
  engine::GameObject* a = s.pool().Instantiate(tpl, {5, 6, 7}, Quaternion::identity());
  // Position and scale are both moved off their spawn values, so the checks after the return can
  // only pass if the pose was put back.
  a->transform().setPosition({50, 60, 70});  // it flew somewhere
  a->transform().setLocalScale({9, 9, 9});
  s.t.frames(1);
  PoolScene::poolOf(a).Destroying();
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(PoolScene::poolOf(a).Active);
  EXPECT_EQ(a->transform().position(), (Vector3{5, 6, 7}));
  EXPECT_EQ(a->transform().localScale(), (Vector3{2, 2, 2}));
  EXPECT_FALSE(a->GetComponent<engine::MeshRenderer>()->enabled);
  EXPECT_FALSE(a->GetComponent<engine::ParticleSystem>()->isPlaying());
  // A returned trail has time 0, unlike the negated value it gets on spawn.
  EXPECT_FLOAT_EQ(a->GetComponent<engine::TrailRenderer>()->time, 0.0f);

  // The result is not kept: a is the only idle instance, so the checks below read the reused
  // object through it.
  s.pool().Instantiate(tpl, {1, 1, 1}, Quaternion::identity());
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(a->GetComponent<engine::MeshRenderer>()->enabled);
  EXPECT_TRUE(a->GetComponent<engine::ParticleSystem>()->isPlaying());
  s.t.frames(2);
  // The return had set time to 0, so the 0.5 must have been remembered apart from the trail's own
  // field.
  EXPECT_FLOAT_EQ(a->GetComponent<engine::TrailRenderer>()->time, 0.5f);
}

// Lifetime rules: when an instance returns by itself, for each sequence of requests.
struct LifeCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  // LifeTime set on the template's ObjectPool before the first clone is made.
  float templateLife;
  float requestLife;  ///< first request; -1 = the three-argument form
  float reuseLife;    ///< second request on the returned instance; -1 = three-argument form
  double firstReturn;   ///< seconds after the first spawn; 0 = never (checked up to 8 s)
  double secondReturn;  ///< seconds after the reuse; 0 = never
};

class PoolLifetime : public ::testing::TestWithParam<LifeCase> {};

// Runs two rounds on one instance: spawn and wait for the return, then reuse and wait again. The
// second round shows which LifeTime the first request left behind.
TEST_P(PoolLifetime, ReturnsAfterTheRightTime) {
  const LifeCase& c = GetParam();
  PoolScene s;
  engine::GameObject* tpl = s.pooledTemplate("Shot", c.templateLife);
  // Turns -1 into the three-argument call, so the sentinel itself is never passed as a lifetime.
  auto spawn = [&](float life) {
    return life == -1.0f ? s.pool().Instantiate(tpl, {}, Quaternion::identity())
                         : s.pool().Instantiate(tpl, {}, Quaternion::identity(), life);
  };
  // Checks a window of 0.1 s on either side of the expected time: for 2 s the instance must be
  // live at 1.9 s and gone at 2.1 s.
  auto returnsAfter = [&](engine::GameObject* g, double expected) {
    if (expected == 0) {
      s.t.seconds(8);
      EXPECT_TRUE(PoolScene::live(g)) << "should never return by itself";
      // Returned by hand so that the next round finds an idle instance to reuse.
      PoolScene::poolOf(g).Destroying();
      return;
    }
    s.t.seconds(expected - 0.1);
    EXPECT_TRUE(PoolScene::live(g)) << "returned before " << expected << " s";
    s.t.seconds(0.2);
    EXPECT_FALSE(PoolScene::live(g)) << "still live after " << expected << " s";
  };
  engine::GameObject* a = spawn(c.requestLife);
  returnsAfter(a, c.firstReturn);
  // A different pointer would mean a fresh clone, which follows the template's lifetime and would
  // make the second timing meaningless, so the test stops here.
  ASSERT_EQ(spawn(c.reuseLife), a);
  returnsAfter(a, c.secondReturn);
}

// With template 2 and request 5, the clone's own 2 s timer fires first, so it returns at 2 s. The
// request has still stored 5 as LifeTime, so a later three-argument reuse lasts 5 s. With template
// 1 and request 0, the same rule gives 1 s at first and then no automatic return.
INSTANTIATE_TEST_SUITE_P(
    Cases, PoolLifetime,
    ::testing::Values(
        // Fresh clones already ran the enable step with the template's lifetime: the shorter wins.
        LifeCase{"TemplateTwoRequestFive", 2, 5, -1, 2, 5},
        LifeCase{"TemplateFiveRequestTwo", 5, 2, -1, 2, 2},
        LifeCase{"KeepsOwnLifetime", 1.5, -1, -1, 1.5, 1.5},
        // 0 switches the automatic return off, also for later three-argument requests...
        LifeCase{"ZeroSwitchesOffForGood", 0, 0, -1, 0, 0},
        // ...until a request gives a positive lifetime again.
        LifeCase{"ZeroThenPositive", 0, 0, 3, 0, 3},
        // The template's own lifetime still applies to a fresh clone requested with 0.
        LifeCase{"TemplateLifeOnFreshCloneRequestedZero", 1, 0, -1, 1, 0},
        // Only -1 is the sentinel: any other negative replaces LifeTime (and so never returns).
        LifeCase{"OtherNegativeReplaces", 1, -2, -1, 1, 0}),
    [](const ::testing::TestParamInfo<LifeCase>& i) { return std::string(i.param.name); });

TEST(ObjectPool, TimersAndTrailResetStandStillAtTimeScaleZero) {
  PoolScene s;
  engine::GameObject* tpl = s.pooledTemplate("Shot", 1);
  engine::GameObject* a = s.pool().Instantiate(tpl, {}, Quaternion::identity());
  engine::Time::setTimeScale(0);
  // Three times the 1 s lifetime, so a timer running on unscaled time would have returned the
  // instance by now.
  s.t.seconds(3);
  EXPECT_TRUE(PoolScene::live(a));
  // Still negated: the 0.01 s trail restore waits on scaled time as well.
  EXPECT_FLOAT_EQ(a->GetComponent<engine::TrailRenderer>()->time, -0.5f);
  engine::Time::setTimeScale(1);
  s.t.seconds(1.2);
  EXPECT_FALSE(PoolScene::live(a));
}

TEST(ObjectPool, TemplateWithoutPoolBehaviourGivesAnUntrackedCloneGoneAfterItsLifetime) {
  PoolScene s;
  engine::GameObject* tpl = s.pooledTemplate("Plain", 0, /*withPool=*/false);
  engine::GameObject* a = s.pool().Instantiate(tpl, {1, 2, 3}, Quaternion::Euler(0, 90, 0));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(s.pool().instanceCount(), 0u);
  EXPECT_NE(s.pool().Instantiate(tpl, {}, Quaternion::identity()), a);  // never reused
  // Nobody retires an untracked clone: one asked for with a lifetime goes after it; without one
  // (or with 0) it stays with the caller.
  engine::Ref<engine::GameObject> timed = s.pool().Instantiate(tpl, {}, Quaternion::identity(), 1.5f);
  engine::Ref<engine::GameObject> kept = s.pool().Instantiate(tpl, {}, Quaternion::identity(), 0.0f);
  // Held through a Ref because it reads as false once the object is destroyed, which a raw pointer
  // could not show.
  engine::Ref<engine::GameObject> plain = a;
  // The requested 1.5 s lies between the two checks, at 1.4 s and 1.6 s.
  s.t.seconds(1.4);
  EXPECT_TRUE(timed);
  s.t.seconds(0.2);
  EXPECT_FALSE(timed);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(plain);
}

TEST(ObjectPool, InstancesDestroyedOrDeactivatedElsewhereAreNeverReused) {
  PoolScene s;
  engine::GameObject* tpl = s.pooledTemplate("Shot", 0);
  engine::GameObject* a = s.pool().Instantiate(tpl, {}, Quaternion::identity());
  engine::GameObject* b = s.pool().Instantiate(tpl, {}, Quaternion::identity());
  engine::Destroy(a);
  b->SetActive(false);  // without Destroying(): Active stays true
  s.t.frames(1);
  engine::GameObject* c = s.pool().Instantiate(tpl, {}, Quaternion::identity());
  // Only b is compared, as a no longer points to a living object.
  EXPECT_NE(c, b);
  EXPECT_FALSE(b->activeSelf());
  // The three entries are the destroyed a, the switched-off b and the new clone c.
  EXPECT_EQ(s.pool().instanceCount(), 3u);  // the dead and the idle entries stay listed
}

TEST(ObjectPool, DesignerPlacedInstanceReturnsToItsCreationPose) {
  PoolScene s;
  s.t.load(R"({"objects":[{"name":"Placed","transform":{"position":[1,2,3]},
    "components":[{"type":"ObjectPool","fields":{"LifeTime":1}},{"type":"MeshRenderer"}]}]})");
  engine::GameObject* g = s.t.find("Placed");
  // No frame is run between loading and this move, so the pose (1, 2, 3) must have been recorded
  // when the object was created.
  g->transform().setPosition({9, 9, 9});
  s.t.seconds(1.2);
  EXPECT_FALSE(g->activeSelf());
  EXPECT_EQ(g->transform().position(), (Vector3{1, 2, 3}));
  // The object returns by its own timer without having been made by the manager, so it is not
  // listed there.
  EXPECT_EQ(s.pool().instanceCount(), 0u);
}

TEST(ObjectPool, SpawnStopsTheBody) {
  PoolScene s;
  engine::GameObject* tpl = s.pooledTemplate("Body", 0);
  // Without gravity, nothing but leftover motion could shift the body from its spawn height during
  // the later frames.
  tpl->AddComponent<engine::Rigidbody>()->useGravity = false;
  engine::GameObject* a = s.pool().Instantiate(tpl, {}, Quaternion::identity());
  auto* body = a->GetComponent<engine::Rigidbody>();
  body->setVelocity({10, 0, 0});
  body->setAngularVelocity({0, 1, 0});
  s.t.frames(3);
  PoolScene::poolOf(a).Destroying();
  s.pool().Instantiate(tpl, {0, 5, 0}, Quaternion::identity());
  EXPECT_EQ(body->velocity(), Vector3::zero());
  EXPECT_EQ(body->angularVelocity(), Vector3::zero());
  // Physics steps would drag the transform back to the body's old position if only the transform
  // had been placed.
  s.t.frames(3);
  EXPECT_NEAR(a->transform().position().y, 5, 1e-3);  // the body took the spawn pose
}

TEST(ObjectPool, LineIsCollapsedOnSpawnAndReturn) {
  PoolScene s;
  engine::GameObject* tpl = s.pooledTemplate("Ray", 0);
  tpl->AddComponent<engine::LineRenderer>();
  engine::GameObject* a = s.pool().Instantiate(tpl, {1, 2, 3}, Quaternion::identity());
  auto* line = a->GetComponent<engine::LineRenderer>();
  EXPECT_EQ(line->GetPosition(0), (Vector3{1, 2, 3}));
  EXPECT_EQ(line->GetPosition(1), (Vector3{1, 2, 3}));
  // Stretches the line as a fired ray would, so the return has something to collapse.
  line->SetPosition(1, {100, 0, 0});
  PoolScene::poolOf(a).Destroying();
  EXPECT_EQ(line->GetPosition(1), (Vector3{1, 2, 3}));
}
