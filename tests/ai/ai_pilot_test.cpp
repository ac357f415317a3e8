// AI pilot: the four states, the target roll, firing and break-off, the leash, the altitude
// floor and obstacle avoidance. The aircraft stands still (no rigid body), so what the pilot
// writes into the flight model is read back exactly.
#include <gtest/gtest.h>

#include "PilotWorld.h"
#include "ai/BattleCenter.h"
#include "ai/Corvane.h"

using ai_test::PilotOptions;
using ai_test::PilotWorld;
using CorvaneKit::AIState;
using engine::Vector3;

namespace {

// Returns one scene object as JSON text with a trailing comma, so several results can be joined
// with + and followed by further objects in the extra field of PilotWorld's options. The name and
// tag are pasted in unescaped and must therefore hold no quotes or backslashes.
std::string target(const char* name, Vector3 p, const char* tag = "Player") {
  return std::string(R"({"name": ")") + name + R"(", "tag": ")" + tag + R"(", "transform": {"position": [)" +
         std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + "]}},";
}

// Compares component by component with a tolerance, for points that come out of repeated addition
// or normalisation. Values the pilot merely copies are compared with == instead.
void expectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(AIPilot, StartTurnsOnTheAutopilotAndFindsTheBattleCentre) {
  PilotWorld t({.extra = R"({"name": "Centre", "transform": {"position": [5, 200, 5]}, "components": [{"type": "BattleCenter"}]},)"});
  t.frames(1);
  EXPECT_TRUE(t.flight().AutoPilot);
  EXPECT_EQ(t.pilot().CenterOfBattle.get(), t.find("Centre")->GetComponent<CorvaneKit::BattleCenter>());
  EXPECT_EQ(t.pilot().BattlePosition, Vector3(5, 200, 5));
  // Moving the centre after the first frame separates a position that is followed from one that is
  // read once at the start.
  t.find("Centre")->transform().setPosition({7, 210, 7});
  t.frames(1);
  EXPECT_EQ(t.pilot().BattlePosition, Vector3(7, 210, 7));  // followed at every frame tick
}

TEST(AIPilot, TimeToLockHoldsTargetsBackButNotFire) {
  PilotWorld t({.pilot = R"({"TargetTag": ["Player"], "TimeToLock": 5, "AttackRate": 100})",
                .extra = target("P", {0, 0, 200})});
  // 4.9 seconds stop just short of the 5 second lock delay, so the empty Target here is due to the
  // delay and not to an unlucky roll.
  t.seconds(4.9);
  EXPECT_FALSE(t.pilot().Target);
  EXPECT_EQ(t.state(), AIState::Patrol);
  EXPECT_GT(t.shots(), 100);  // in range, in the cone, beyond a third of the range: fired, no break-off
  // The clock now stands at 6.4 seconds, about 84 frames past the delay. With a 19 in 100 roll per
  // frame the chance of still having no target is 0.81 to the power of 84, about 2 in 100 million.
  t.seconds(1.5);
  EXPECT_EQ(t.pilot().Target.get(), t.find("P"));
  EXPECT_EQ(t.state(), AIState::Attacking);
  EXPECT_TRUE(t.flight().FollowTarget);
}

TEST(AIPilot, TakesAtMostOneTargetPerTickTheFirstInListOrderThatWinsItsRoll) {
  // Both beyond firing range, no launchers: the 19-in-100 rolls are the only random draws, so the
  // outcome can be replayed from a copy of the random source.
  int tookFirst = 0, tookSecond = 0;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    PilotWorld t({.pilot = R"({"TargetTag": ["Player"]})",
                  .extra = target("Far", {0, 0, 600}) + target("Near", {0, 0, 500}), .gun = false});
    // Reseeding after the scene is built makes the draws from here on depend on the seed alone,
    // whatever loading may have drawn.
    t.world.random.seed_(seed);
    auto& pool = *t.find("AIManager")->GetComponent<CorvaneKit::AIFinderPool>();
    // The 600 frames are only a guard against an endless loop: with two rolls per frame the chance
    // of a lock is 1 - 0.81 * 0.81, about 34 percent per frame.
    for (int frame = 0; frame < 600 && !t.pilot().Target; ++frame) {
      // The copy must be taken before the frame runs. Drawing from it leaves the world's own
      // source untouched, so the pilot sees the same numbers as the prediction.
      engine::RandomSource replay = t.world.random;
      const char* predicted = nullptr;
      // Until the pool lists the tag there is nothing to roll for, so the prediction stays null
      // and no number is drawn from the copy.
      if (pool.TargetList.count("Player")) {
        // A draw of 81 to 99 wins, 19 values out of 100. The second roll is drawn only when the
        // first one loses: draws of 40 and 90 give Near, while a first draw of 85 gives Far and
        // leaves the second number unused. Far rolls first because it comes first in the list,
        // although it is farther away.
        if (replay.range(0, 100) >= 81) predicted = "Far";
        else if (replay.range(0, 100) >= 81) predicted = "Near";
      }
      t.frames(1);
      ASSERT_EQ(t.pilot().Target.get(), predicted ? t.find(predicted) : nullptr) << "seed " << seed << " frame " << frame;
      // Equal next values show that both sources stand at the same point of the sequence. This
      // check uses up one number of the world's source, which does no harm because the next pass
      // copies the source afresh.
      EXPECT_EQ(t.world.random.next(), replay.next()) << "no other draw in the frame";
    }
    ASSERT_TRUE(t.pilot().Target);
    (t.pilot().Target.get() == t.find("Far") ? tookFirst : tookSecond) += 1;
  }
  // Far wins about 55 percent of the locks (0.19 / 0.34) and Near the rest, so over 30 seeds both
  // outcomes turn up. A pilot that took only the first entry would leave tookSecond at 0.
  EXPECT_GT(tookFirst, 0);
  EXPECT_GT(tookSecond, 0);
}

TEST(AIPilot, TargetInsideAThirdOfTheRangeIsFiredAtAndBrokenOffInOneCall) {
  // AIstate 2 is Attacking. Setting the state and the target in the scene skips the search and its
  // roll, so a single frame is enough to reach the firing code.
  PilotWorld t({.pilot = R"({"AIstate": 2, "Target": "/P", "AttackRate": 100})", .extra = target("P", {0, 0, 90})});
  t.frames(1);
  // One shot together with the changed state below shows the order inside the frame: the pilot
  // fires first and breaks off afterwards. The other way round, the count would be 0.
  EXPECT_EQ(t.shots(), 1);
  EXPECT_EQ(t.state(), AIState::TurnPosition);
  EXPECT_FALSE(t.pilot().isAttacking());
  EXPECT_EQ(t.pilot().Target.get(), t.find("P"));  // kept for the return to Attacking
  Vector3 d = t.pilot().turnDirection();
  // The direction is random, so only membership in {-1, 0, 1} can be checked. Comparing floats
  // with == is sound here because these three values are represented exactly.
  for (float c : {d.x, d.y, d.z}) EXPECT_TRUE(c == -1 || c == 0 || c == 1);
}

struct GiveUpCase {
  // When true, the target starts straight ahead for one frame and is then moved aside; when false,
  // it is outside the cone from the start.
  bool hadTargetInCone;
  float breaksOffAfter;  // seconds since the attack began
};

class AIPilotGiveUp : public ::testing::TestWithParam<GiveUpCase> {};

TEST_P(AIPilotGiveUp, TargetOutsideTheConeIsGivenUpAfterTheWait) {
  const GiveUpCase c = GetParam();
  PilotWorld t({.pilot = R"({"AIstate": 2, "Target": "/P", "AttackRate": 0})",
                .extra = target("P", c.hadTargetInCone ? Vector3{0, 0, 200} : Vector3{250, 0, 0})});
  if (c.hadTargetInCone) {
    // This frame lets the pilot see the target in its cone and set isAttacking, which is what
    // selects the shorter wait of 5 seconds instead of 10.
    t.frames(1);
    EXPECT_TRUE(t.pilot().isAttacking());
    t.find("P")->transform().setPosition({250, 0, 0});  // 90 degrees off the nose
  }
  // The two steps bracket the limit: for 10 seconds the state is read at 9.9 and again at 10.1. In
  // the case that ran a frame beforehand, that extra 1/60 second still fits inside the 0.1 second
  // margin.
  t.seconds(c.breaksOffAfter - 0.1);
  EXPECT_EQ(t.state(), AIState::Attacking);
  // Negating >= instead of testing for < means that a NaN would also count as not facing the
  // target.
  EXPECT_FALSE(t.pilot().facing() >= 0.5f);
  t.seconds(0.2);
  EXPECT_EQ(t.state(), AIState::TurnPosition);
}

INSTANTIATE_TEST_SUITE_P(Wait, AIPilotGiveUp, ::testing::Values(GiveUpCase{false, 10}, GiveUpCase{true, 5}));

TEST(AIPilot, OutOfRangeTargetIsChasedAtFullThrottleAndNeverGivenUp) {
  PilotWorld t({.pilot = R"({"AIstate": 2, "Target": "/P"})", .extra = target("P", {400, 0, 0})});
  // 15 seconds go past both waits of the give-up test, 10 and 5, so a pilot that also gave up on
  // targets out of range would have left Attacking by now.
  t.seconds(15);
  EXPECT_EQ(t.state(), AIState::Attacking);
  EXPECT_EQ(t.flight().throttle(), 1.0f);
  EXPECT_GT(t.flight().moveSpeed(), t.flight().Speed);
  EXPECT_EQ(t.flight().PositionTarget, Vector3(400, 0, 0));
  EXPECT_EQ(t.shots(), 0);
}

TEST(AIPilot, OutOfConeShotRedrawsTheWeaponAmongTheLaunchers) {
  // Index 7 lies outside the single launcher's range, so finding 0 afterwards proves that a new
  // draw was made. The target sits at a right angle to the nose, which puts it outside the cone.
  PilotWorld t({.pilot = R"({"AIstate": 2, "Target": "/P", "WeaponSelected": 7})", .extra = target("P", {250, 0, 0})});
  t.frames(1);
  EXPECT_EQ(t.pilot().WeaponSelected, 0);  // one launcher: the draw can only give 0
}

TEST(AIPilot, BreakOffPointRunsAheadAndClimbsOncePerFrameTick) {
  // AIstate 3 is TurnPosition. Avoidance is off so that nothing but the break-off step writes the
  // target point.
  PilotWorld t({.pilot = R"({"AIstate": 3, "Avoidance": false})", .extra = ""});
  t.frames(1);
  // The starting point is read after one frame, so whatever entering the state sets up is already
  // in p0 and the difference holds ten plain steps: 10 * (0, 25, 50) = (0, 250, 500).
  Vector3 p0 = t.flight().PositionTarget;
  t.frames(10);
  // Speed 50, forward +Z, no side offset yet: +50 z and +25 y per frame tick.
  expectNear(t.flight().PositionTarget - p0, {0, 250, 500});
}

TEST(AIPilot, BreakOffEndsAfterSevenSecondsAndAGoneTargetSendsThePilotBackToPatrol) {
  // At 2000 units the target is far out of range, so the pilot cannot fire and break off again in
  // the moment it returns to Attacking.
  PilotWorld t({.pilot = R"({"AIstate": 3, "Target": "/P"})", .extra = target("P", {0, 0, 2000})});
  t.seconds(6.9);
  EXPECT_EQ(t.state(), AIState::TurnPosition);
  // The limit of 7 seconds is bracketed by reading the state at 6.9 and at 7.1 seconds.
  t.seconds(0.2);
  EXPECT_EQ(t.state(), AIState::Attacking);
  EXPECT_EQ(t.pilot().Target.get(), t.find("P"));
  engine::Destroy(t.find("P"));
  t.frames(2);
  EXPECT_EQ(t.state(), AIState::Patrol);
}

TEST(AIPilot, LeashSendsThePilotToTheCentreAndIdleEndsWithinFlyDistance) {
  // The centre has no transform entry and so stands at the origin, which puts the aircraft 1001
  // units away, one unit beyond the leash. The target 400 units ahead of the aircraft gives it
  // something to drop.
  PilotWorld t({.pilot = R"({"AIstate": 2, "Target": "/P", "Avoidance": false})",
                .extra = target("P", {1001, 0, 400}) +
                         R"({"name": "Centre", "components": [{"type": "BattleCenter"}]},)",
                .jetPosition = "[1001, 0, 0]"});
  t.frames(1);
  EXPECT_EQ(t.state(), AIState::Idle);
  EXPECT_FALSE(t.pilot().Target);
  EXPECT_EQ(t.flight().PositionTarget, Vector3(0, 0, 0));
  t.frames(30);
  EXPECT_EQ(t.state(), AIState::Idle);  // 1001 from the point: still out
  // Exactly 1000 units already ends Idle while 1001 does not, so the limit itself counts as
  // inside.
  t.jet().transform().setPosition({1000, 0, 0});
  t.frames(1);
  EXPECT_EQ(t.state(), AIState::Patrol);
}

TEST(AIPilot, BreakOffFollowedByTheLeashEndsInIdle) {
  // The target is 90 units ahead, the distance that ends in TurnPosition when there is no leash.
  // Here the leash applies in the same frame and must have the last word, with the shot already
  // fired.
  PilotWorld t({.pilot = R"({"AIstate": 2, "Target": "/P", "AttackRate": 100, "Avoidance": false})",
                .extra = target("P", {1001, 0, 90}) +
                         R"({"name": "Centre", "components": [{"type": "BattleCenter"}]},)",
                .jetPosition = "[1001, 0, 0]"});
  t.frames(1);
  EXPECT_EQ(t.shots(), 1);
  EXPECT_EQ(t.state(), AIState::Idle);
}

TEST(AIPilot, PatrolHasNoLeash) {
  // The scene holds no object with the Player tag, so no lock can move the pilot out of Patrol.
  // Any change of state at 5000 units from the centre would have to come from the leash.
  PilotWorld t({.pilot = R"({"TargetTag": ["Player"]})",
                .extra = R"({"name": "Centre", "components": [{"type": "BattleCenter"}]},)", .jetPosition = "[5000, 0, 0]"});
  t.frames(30);
  EXPECT_EQ(t.state(), AIState::Patrol);
}

TEST(AIPilot, PatrollingPilotBreaksOffFromATargetTooClose) {
  // A TimeToLock of 100 seconds rules out a lock during the test, so this break-off happens
  // without a Target. The single shot over three frames shows that firing stops once the state has
  // changed.
  PilotWorld t({.pilot = R"({"TargetTag": ["Player"], "TimeToLock": 100, "AttackRate": 100})",
                .extra = target("P", {0, 0, 50})});
  t.frames(3);
  EXPECT_EQ(t.state(), AIState::TurnPosition);
  EXPECT_FALSE(t.pilot().Target);
  EXPECT_EQ(t.shots(), 1);
}

struct FloorCase {
  // The text goes into the scene as it stands, so a centre object has to end with a comma.
  const char* centre;  // battle centre object, or "" for none
  float expectedY;
};

class AIPilotFloor : public ::testing::TestWithParam<FloorCase> {};

TEST_P(AIPilotFloor, TargetPointIsRaisedToTheCentresHeightAtTheNextTick) {
  PilotWorld t({.pilot = R"({"AIstate": 7, "Avoidance": false})", .extra = GetParam().centre});
  // The first frame lets the pilot find the centre. The point is written by hand only afterwards,
  // so that the next tick has a known height of 150 to work on.
  t.frames(1);
  t.flight().PositionTarget = {30, 150, 40};
  t.frames(1);
  EXPECT_EQ(t.flight().PositionTarget, Vector3(30, GetParam().expectedY, 40));
}

// A centre at 200 lifts the point from 150 to 200. With FixedFloor off, with a centre at 100 or
// with no centre it stays at 150: the floor raises a point but does not pull one down to the
// centre.
INSTANTIATE_TEST_SUITE_P(
    Floor, AIPilotFloor,
    ::testing::Values(FloorCase{R"({"name": "C", "transform": {"position": [0, 200, 0]}, "components": [{"type": "BattleCenter"}]},)", 200},
                      FloorCase{R"({"name": "C", "transform": {"position": [0, 200, 0]}, "components": [{"type": "BattleCenter", "fields": {"FixedFloor": false}}]},)", 150},
                      FloorCase{R"({"name": "C", "transform": {"position": [0, 100, 0]}, "components": [{"type": "BattleCenter"}]},)", 150},
                      FloorCase{"", 150}));

struct AvoidCase {
  const char* name;
  const char* obstacle;  // a static box in front of the aircraft at (0, 100, 0) facing +Z
  // When false, the target point must be left as it was and direction is not read.
  bool changes;
  Vector3 direction;     // expected unit direction of the new target point
};

class AIPilotAvoidance : public ::testing::TestWithParam<AvoidCase> {};

TEST_P(AIPilotAvoidance, FirstFreeProbeOrBackwardsWhenAllAreBlocked) {
  const AvoidCase c = GetParam();
  // State 7 runs no step, so only avoidance writes the target point.
  PilotWorld t({.pilot = R"({"AIstate": 7})", .extra = std::string(c.obstacle), .jetPosition = "[0, 100, 0]"});
  t.frames(1);
  // An arbitrary point that no probe could produce, so any write by avoidance shows.
  t.flight().PositionTarget = {1, 2, 3};
  t.frames(1);
  if (!c.changes) {
    EXPECT_EQ(t.flight().PositionTarget, Vector3(1, 2, 3));
    EXPECT_FALSE(t.flight().FollowTarget);
    return;
  }
  EXPECT_TRUE(t.flight().FollowTarget);
  // The new point lies 100 units from the aircraft along the chosen direction. For {0, 1, 1},
  // normalised here, that is about (0, 170.7, 70.7); for {0, 0, -1} it is (0, 100, -100).
  expectNear(t.flight().PositionTarget, Vector3(0, 100, 0) + c.direction.normalized() * 100.0f);
}

// The cases walk through the order of the probes: up and forward is preferred, then right and
// forward, and straight back when everything is blocked. In floorBelow the line ahead is free and
// the slab lies 59 units underneath, yet the pilot still turns upwards. The projectile case uses
// the same wall as allBlocked, so only its layer makes the difference.
INSTANTIATE_TEST_SUITE_P(
    Probes, AIPilotAvoidance,
    ::testing::Values(
        AvoidCase{"clear", R"({"name": "Far", "transform": {"position": [0, 100, 400]}, "components": [{"type": "BoxCollider", "fields": {"size": [50, 50, 2]}}]},)", false, {}},
        AvoidCase{"onlyForwardBlocked", R"({"name": "Post", "transform": {"position": [0, 100, 70]}, "components": [{"type": "BoxCollider", "fields": {"size": [4, 4, 4]}}]},)", true, {0, 1, 1}},
        AvoidCase{"floorBelow", R"({"name": "Floor", "transform": {"position": [0, 40, 0]}, "components": [{"type": "BoxCollider", "fields": {"size": [1000, 2, 1000]}}]},)", true, {0, 1, 1}},
        AvoidCase{"upAndDownBlocked", R"({"name": "Slab", "transform": {"position": [0, 100, 70]}, "components": [{"type": "BoxCollider", "fields": {"size": [4, 400, 4]}}]},)", true, {1, 0, 1}},
        AvoidCase{"projectileLayerIgnored", R"({"name": "Shot", "layer": 2, "transform": {"position": [0, 100, 60]}, "components": [{"type": "BoxCollider", "fields": {"size": [1000, 1000, 2]}}]},)", false, {}},
        AvoidCase{"allBlocked", R"({"name": "Wall", "transform": {"position": [0, 100, 60]}, "components": [{"type": "BoxCollider", "fields": {"size": [1000, 1000, 2]}}]},)", true, {0, 0, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AIPilot, AvoidanceOffLeavesTheTargetPoint) {
  // The wall is the one that blocks all probes in the allBlocked case, so the point can survive
  // only because avoidance is off.
  PilotWorld t({.pilot = R"({"AIstate": 7, "Avoidance": false})",
                .extra = R"({"name": "Wall", "transform": {"position": [0, 0, 60]}, "components": [{"type": "BoxCollider", "fields": {"size": [1000, 1000, 2]}}]},)"});
  t.frames(1);
  t.flight().PositionTarget = {1, 2, 3};
  t.frames(1);
  EXPECT_EQ(t.flight().PositionTarget, Vector3(1, 2, 3));
}

TEST(AIPilot, WithoutARegistryPatrolLogsEveryTickAndSkipsAvoidance) {
  // Two tags are needed to tell the ways of counting apart: 60 ticks give 60 lines when logged per
  // tick, but would give 120 per tag. The wall would make a working avoidance replace the point.
  PilotWorld t({.pilot = R"({"TargetTag": ["Player", "Enemy"]})",
                .extra = target("P", {0, 0, 200}) +
                         R"({"name": "Wall", "transform": {"position": [0, 0, 60]}, "components": [{"type": "BoxCollider", "fields": {"size": [1000, 1000, 2]}}]},)",
                .registry = false});
  t.frames(1);
  t.flight().PositionTarget = {1, 2, 3};
  t.frames(59);
  EXPECT_EQ(t.logCount(CorvaneKit::kMissingRegistryLine), 60);  // once per tick, not per tag
  EXPECT_EQ(t.flight().PositionTarget, Vector3(1, 2, 3));
  EXPECT_FALSE(t.pilot().Target);
  EXPECT_EQ(t.shots(), 0);
}

TEST(AIPilot, WithoutARegistryOtherStatesAndEmptyTagListsAreSilent) {
  // Two ways of not needing the registry: a patrolling pilot with no tags to look up, and a pilot
  // in TurnPosition, which does not search although it has a tag.
  for (const char* fields : {R"({"TargetTag": []})", R"({"TargetTag": ["Player"], "AIstate": 3})"}) {
    PilotWorld t({.pilot = fields, .extra = "", .jetPosition = "[0, 0, 0]", .registry = false});
    t.frames(30);
    EXPECT_EQ(t.logCount(CorvaneKit::kMissingRegistryLine), 0) << fields;
  }
}

TEST(AIPilot, WithoutAFlightModelThePilotDoesNothing) {
  testing_support::TestWorld t;
  // The pilot patrols with a tag and there is no registry, which would normally log on every tick.
  // Silence shows that the missing flight model stops the tick before the search.
  t.load(R"({"objects": [{"name": "Lone", "components": [{"type": "AIController", "fields": {"TargetTag": ["Player"]}}]}]})");
  t.frames(10);
  EXPECT_EQ(t.logCount(CorvaneKit::kMissingRegistryLine), 0);
}

TEST(AIPilot, WithoutLaunchersFiringDoesNothing) {
  PilotWorld t({.pilot = R"({"AIstate": 2, "Target": "/P", "AttackRate": 100})", .extra = target("P", {0, 0, 200}), .gun = false});
  t.frames(10);
  EXPECT_EQ(t.state(), AIState::Attacking);
  // The attack flag depends on the target being in range and in the cone, not on a shot having
  // left a launcher.
  EXPECT_TRUE(t.pilot().isAttacking());
  EXPECT_EQ(t.world.log.total(), 0);
}

TEST(AIPilot, DestroyedEntriesAreSkipped) {
  PilotWorld t({.pilot = R"({"TargetTag": ["Player"], "TimeToLock": 0})",
                .extra = target("Gone", {0, 0, 150}) + target("Stays", {0, 0, 800})});
  t.frames(1);  // registers the tag
  engine::Destroy(t.find("Gone"));
  // TimeToLock is 0, so these 600 frames all allow a roll and a lock is practically certain. Gone
  // stood first in the list, so an entry not skipped would have had the first chance.
  t.seconds(10);
  EXPECT_EQ(t.pilot().Target.get(), t.find("Stays"));
}
