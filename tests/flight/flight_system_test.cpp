/*
 * Drives the flight model in 0.02 s ticks inside the Sky fixture and compares the results with
 * numbers worked out by hand. A test usually runs one tick first, so that speed and delta time
 * hold their running values, then writes fields or calls a control method and reads the outcome.
 * Control calls change roll, pitch, yaw and MoveSpeed at once, while a later tick turns them into
 * motion and lets them fade, so the order of call and tick decides which value a check sees. Two
 * parameterised suites cover the axis limits and the sink speed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "flight_fixture.h"

using CorvaneKit::FlightSystem;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using flight_test::Sky;

TEST(FlightSystem, EveryPublicFieldIsRegisteredWithItsDefault) {
  // The type is looked up by its name string, so renaming the component without its registration
  // ends the test at the null check before any field is read.
  const engine::ComponentType* type = engine::Registry::get().find("FlightSystem");
  ASSERT_NE(type, nullptr);
  for (const char* name : {"AccelerationSpeed", "Speed", "SpeedMax", "RotationSpeed", "SpeedTakeoff", "SpeedPitch",
                           "SpeedRoll", "SpeedYaw", "DampingTarget", "AutoPilot", "VelocitySpeed", "SimpleControl",
                           "FollowTarget", "PositionTarget", "WeaponControl", "roll", "pitch", "yaw",
                           "LimitAxisControl", "FixedX", "FixedY", "FixedZ", "IsLanding", "normalFlySpeed",
                           "Effect", "HP", "LatestHit"})
    EXPECT_NE(type->field(name), nullptr) << name;
  // Working state must stay unregistered: the lookup has to return null for these names, and
  // registering one of them fails here.
  for (const char* hidden : {"MoveSpeed", "positionTarget", "mainRot", "gravityVelocity", "speedDelta"})
    EXPECT_EQ(type->field(hidden), nullptr) << hidden;
  // SendMessage reaches these two by name, as the landing test below does with "Landing".
  EXPECT_TRUE(type->hasHandler("Landing"));
  EXPECT_TRUE(type->hasHandler("ApplyDamage"));

  // Built outside any world and without scene JSON, so the values are the ones the class itself
  // starts with.
  FlightSystem d;
  EXPECT_EQ(d.AccelerationSpeed, 0.5f);
  EXPECT_EQ(d.Speed, 50);
  EXPECT_EQ(d.SpeedMax, 60);
  EXPECT_EQ(d.RotationSpeed, 10);
  EXPECT_EQ(d.SpeedTakeoff, 40);
  EXPECT_EQ(d.SpeedPitch, 2);
  EXPECT_EQ(d.SpeedRoll, 3);
  EXPECT_EQ(d.SpeedYaw, 1);
  EXPECT_EQ(d.DampingTarget, 10);
  EXPECT_EQ(d.LimitAxisControl, (Vector2{2, 1}));
  EXPECT_EQ(d.HP, 100);
  EXPECT_FALSE(d.AutoPilot || d.SimpleControl || d.FollowTarget || d.FixedX || d.FixedY || d.FixedZ || d.IsLanding);
}

// The flight check: no input, default aircraft, 4 s. The first tick (speed 0, N = 0) sinks the
// nose by half a degree; from the second tick on N = 1 and the attitude is held.
TEST(FlightSystem, NoInputFourSecondsEndsLevelWithTheNoseHalfADegreeDown) {
  Sky s;
  s.ticks(1);
  // Speed 50 plus the starting MoveSpeed of 50.
  EXPECT_FLOAT_EQ(s.flight->VelocitySpeed, 100);
  EXPECT_NEAR(s.flight->commandedRotation().eulerAngles().x, 0.5f, 1e-3);
  s.ticks(1);
  EXPECT_NEAR(s.flight->commandedRotation().eulerAngles().x, 0.5f, 1e-3);  // no more nose-down
  EXPECT_FLOAT_EQ(s.flight->normalFlySpeed, 1);

  s.t.seconds(4);
  const Vector3 e = s.jet->transform().eulerAngles();
  EXPECT_NEAR(e.x, 0.5f, 0.01f);
  EXPECT_NEAR(Sky::signedAngle(e.y), 0, 0.01f);
  EXPECT_NEAR(Sky::signedAngle(e.z), 0, 0.01f);
  EXPECT_FLOAT_EQ(s.flight->sinkSpeed(), 0);
  EXPECT_FLOAT_EQ(s.flight->VelocitySpeed, 100);
  // Velocity: nose × 100, plus the single step of gravity the physics step adds.
  const Vector3 v = s.body()->velocity();
  // Worked out: 100 × sin 0.5° is about 0.873 downward and one gravity step adds 9.81 × 0.02 =
  // 0.196, so v.y is near -1.07.
  EXPECT_NEAR(v.y, -100 * std::sin(0.5f * engine::Mathf::Deg2Rad) - 9.81f * 0.02f, 0.02f);
  EXPECT_NEAR(std::hypot(v.x, v.z), 100, 0.05f);
}

TEST(FlightSystem, WithoutARigidBodyNothingHappens) {
  // With body false the fixture leaves out both the Rigidbody and the collider; the flight model
  // is the one component on the object.
  Sky s("", {}, {0, 500, 0}, /*body=*/false);
  s.ticks(1);
  s.flight->Landing();
  s.ticks(10);
  EXPECT_EQ(s.flight->VelocitySpeed, 0);
  EXPECT_TRUE(s.flight->IsLanding);  // not even the landing flag is cleared
  EXPECT_EQ(s.jet->transform().position(), (Vector3{0, 500, 0}));
}

TEST(FlightSystem, SlowAircraftSinksItsNoseInProportion) {
  // Speed 10: VelocitySpeed 20 from the first tick, N = 20 / 80 = 0.25, 0.375° of nose-down a tick.
  Sky s(R"("Speed":10)");
  s.ticks(1);
  EXPECT_FLOAT_EQ(s.flight->VelocitySpeed, 20);
  for (int k = 2; k <= 5; ++k) {
    s.ticks(1);
    // N comes from the speed the previous tick left behind, which is why the loop starts at the
    // second tick: the first one still saw speed 0.
    EXPECT_FLOAT_EQ(s.flight->normalFlySpeed, 0.25f);
    // The step is 0.5 × (1 - 0.25) = 0.375°, so the nose stands at 0.875° after tick 2 and at 2°
    // after tick 5.
    EXPECT_NEAR(s.flight->commandedRotation().eulerAngles().x, 0.5f + 0.375f * (k - 1), 1e-3) << k;
  }
}

// One call of AxisControl: the axis passed in, the flags and speed set beforehand, and what roll,
// pitch and the limits must be afterwards.
struct AxisCase {
  const char* name;
  Vector2 axis;
  bool simple, landing;
  float velocitySpeed;
  float rollTarget, pitchTarget, n;  ///< expected lerp targets and pitch factor; NAN = unchanged
  Vector2 limitsAfter;
};

class FlightAxis : public ::testing::TestWithParam<AxisCase> {};

TEST_P(FlightAxis, MovesRollAndPitchTowardTheClampedTargets) {
  const AxisCase& c = GetParam();
  Sky s;
  // The tick has to come before the assignments below, because it sets the delta time the formulas
  // use and would overwrite VelocitySpeed.
  s.ticks(1);
  // Starting from 0.5 rather than 0 tells an axis pulled toward a target of 0 apart from one that
  // was left alone.
  s.flight->roll = 0.5f;
  s.flight->pitch = 0.5f;
  s.flight->SimpleControl = c.simple;
  s.flight->IsLanding = c.landing;
  s.flight->VelocitySpeed = c.velocitySpeed;
  const float dt = engine::Time::deltaTime();
  s.flight->AxisControl(c.axis);
  // NAN marks an axis that must not move. It needs isnan, since NAN compares unequal even to
  // itself.
  if (std::isnan(c.rollTarget))
    EXPECT_FLOAT_EQ(s.flight->roll, 0.5f);
  else
    EXPECT_FLOAT_EQ(s.flight->roll, 0.5f + (c.rollTarget - 0.5f) * dt);
  // Pitch carries the extra factor n, roll does not: at speed 20 the pitch moves by 1.5 × 0.25 ×
  // 0.02 = 0.0075, while roll keeps its full rate.
  if (std::isnan(c.pitchTarget))
    EXPECT_FLOAT_EQ(s.flight->pitch, 0.5f);
  else
    EXPECT_FLOAT_EQ(s.flight->pitch, 0.5f + (c.pitchTarget - 0.5f) * c.n * dt);
  // SimpleControl rewrites the limits themselves: y is raised to the 2 of x, so an input of 5 is
  // cut to 2 and gives a pitch target of 2 × 2 = 4.
  EXPECT_EQ(s.flight->LimitAxisControl, c.limitsAfter);
}

// Targets are the clamped axis times SpeedRoll 3 or SpeedPitch 2: input (5, 5) is cut to (2, 1)
// and gives 6 and 2. The factor n is the speed over 80, at most 1, so 60 gives 0.75. While
// landing, roll is left alone in both rows, and at speed 40 pitch is too.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlightAxis,
    ::testing::Values(AxisCase{"ClampedToDefaultLimits", {5, 5}, false, false, 100, 6, 2, 1, {2, 1}},
                      AxisCase{"NegativeInside", {-1.5f, -0.5f}, false, false, 100, -4.5f, -1, 1, {2, 1}},
                      AxisCase{"QuarterSpeedQuarterPitchAuthority", {0, 1}, false, false, 20, 0, 2, 0.25f, {2, 1}},
                      AxisCase{"StandingStillNoPitchAuthority", {0, 1}, false, false, 0, 0, 2, 0, {2, 1}},
                      AxisCase{"SimpleControlSharesTheLimit", {0, 5}, true, false, 100, 0, 4, 1, {2, 2}},
                      AxisCase{"LandingSlowKeepsRollAndPitch", {2, 1}, false, true, 40, NAN, NAN, 0, {2, 1}},
                      AxisCase{"LandingFastTakesPitchOnly", {2, 1}, false, true, 60, NAN, 2, 0.75f, {2, 1}}),
    [](const ::testing::TestParamInfo<AxisCase>& i) { return std::string(i.param.name); });

TEST(FlightSystem, ThrottleRisesTowardMaxAndRelaxesOnlyBelowFull) {
  Sky s;
  s.ticks(1);
  const float dt = engine::Time::deltaTime();
  s.flight->SpeedUp(1.0f);
  // MoveSpeed closes on SpeedMax at the rate AccelerationSpeed: (60 - 50) × 0.02 × 0.5 = 0.1, so
  // it reaches 50.1.
  EXPECT_FLOAT_EQ(s.flight->moveSpeed(), 50 + 10 * dt * 0.5f);
  const float raised = s.flight->moveSpeed();
  s.flight->SpeedUp(-3);  // counts as 0: no change now, and the relaxation goes on
  EXPECT_EQ(s.flight->throttle(), 0);
  EXPECT_FLOAT_EQ(s.flight->moveSpeed(), raised);
  s.ticks(1);
  EXPECT_FLOAT_EQ(s.flight->VelocitySpeed, 50 + raised);  // MoveSpeed before its relaxation
  EXPECT_LT(s.flight->moveSpeed(), raised);

  // Without an argument the call means full throttle. That setting lasts beyond the call: 50 ticks
  // pass with no further SpeedUp and the speed stays put.
  s.flight->SpeedUp();
  EXPECT_EQ(s.flight->throttle(), 1);
  const float full = s.flight->moveSpeed();
  s.ticks(50);
  EXPECT_FLOAT_EQ(s.flight->moveSpeed(), full);  // no relaxation after full throttle
}

TEST(FlightSystem, TurnControlAddsYawThatFadesEveryTick) {
  Sky s;
  s.ticks(1);
  const float dt = engine::Time::deltaTime();
  s.flight->TurnControl(2);
  // Delta time × input × SpeedYaw: 0.02 × 2 × 1 = 0.04. The next tick takes 2 percent off, leaving
  // 0.0392.
  EXPECT_FLOAT_EQ(s.flight->yaw, dt * 2 * 1);
  const float y0 = s.flight->yaw;
  s.ticks(1);
  EXPECT_FLOAT_EQ(s.flight->yaw, y0 * (1 - 0.02f));
  EXPECT_GT(Sky::signedAngle(s.flight->commandedRotation().eulerAngles().y), 0);
}

TEST(FlightSystem, LandingTickLevelsStopsTheSinkAndRunsTheSpeedDown) {
  Sky s(R"("Speed":10)");
  s.ticks(20);  // slow: it sinks and noses down
  ASSERT_LT(s.flight->sinkSpeed(), 0);
  // Attitude and MoveSpeed are read before the landing tick, as that tick changes both.
  const float x0 = s.flight->commandedRotation().eulerAngles().x;
  const float move = s.flight->moveSpeed();
  s.jet->SendMessage("Landing", engine::SendMessageOptions::DontRequireReceiver);
  ASSERT_TRUE(s.flight->IsLanding);
  s.ticks(1);
  // The flag is used up by a single tick, so the landing state lasts only while Landing keeps
  // being sent.
  EXPECT_FALSE(s.flight->IsLanding);
  EXPECT_EQ(s.flight->sinkSpeed(), 0);
  EXPECT_FLOAT_EQ(s.flight->VelocitySpeed, move);  // MoveSpeed alone
  EXPECT_LT(s.flight->moveSpeed(), move);          // runs down toward 0
  const Vector3 e = s.flight->commandedRotation().eulerAngles();
  EXPECT_LT(e.x, x0 + 0.1f);  // no 0.375° offset, pulled toward 1°
  // Bank is drawn toward 1° by 2 × 0.02 of the gap per tick: from 0 that is 0.04°.
  EXPECT_NEAR(e.z, 0.04f, 0.01f);

  s.flight->roll = 4;
  // The flag was cleared by the tick above, so it has to be raised again before roll can be
  // halved.
  s.flight->Landing();
  s.ticks(1);
  EXPECT_FLOAT_EQ(s.flight->roll, 2);  // halved
}

// A starting attitude and Speed, and whether the aircraft has a downward sink speed after 50
// ticks.
struct SinkCase {
  const char* name;
  Vector3 euler;
  float speed;
  bool sinks;
};

class FlightSink : public ::testing::TestWithParam<SinkCase> {};

TEST_P(FlightSink, SinkSpeedNeverRisesAboveZero) {
  const SinkCase& c = GetParam();
  // The Speed field goes in as JSON text, hence the to_string.
  Sky s(R"("Speed":)" + std::to_string(c.speed), c.euler);
  for (int i = 0; i < 50; ++i) {
    s.ticks(1);
    ASSERT_LE(s.flight->sinkSpeed(), 0) << i;
  }
  // Compares the state after the last tick, while the loop checks the bound after every tick.
  EXPECT_EQ(s.flight->sinkSpeed() < 0, c.sinks);
}

// Positive x points the nose down, so 80 is a dive and -80 a climb. At speed 50 just the dive
// sinks; at speed 10 level flight does too, but a steep climb does not.
INSTANTIATE_TEST_SUITE_P(Cases, FlightSink,
                         ::testing::Values(SinkCase{"FastLevel", {0, 0, 0}, 50, false},
                                           SinkCase{"FastClimb", {-80, 0, 0}, 50, false},
                                           SinkCase{"FastDive", {80, 0, 0}, 50, true},
                                           SinkCase{"FastInverted", {0, 0, 180}, 50, false},
                                           SinkCase{"SlowLevel", {0, 0, 0}, 10, true},
                                           SinkCase{"SlowClimb", {-80, 0, 0}, 10, false}),
                         [](const ::testing::TestParamInfo<SinkCase>& i) { return std::string(i.param.name); });

TEST(FlightSystem, ZeroTakeoffSpeedCountsAsFullSpeedNotNaN) {
  // A takeoff speed of 0 makes the speed ratio 0 / 0 on the first tick, when the speed is still 0.
  // The resulting NaN would spread through rotation into position.
  Sky s(R"("SpeedTakeoff":0)");
  s.ticks(3);
  EXPECT_FLOAT_EQ(s.flight->normalFlySpeed, 1);
  EXPECT_FALSE(std::isnan(s.jet->transform().position().y));
}

TEST(FlightSystem, SimpleControlHoldsFixedAxesAtOneDegree) {
  Sky s(R"("SimpleControl":true,"FixedZ":true)", {0, 0, 30});
  s.ticks(1);
  // One tick closes 4 percent of the gap to 1°: 30 - 29 × 0.04 = 28.84.
  EXPECT_NEAR(s.flight->commandedRotation().eulerAngles().z, 30 + (1 - 30) * 0.04f, 0.1f);
  s.t.seconds(5);
  EXPECT_NEAR(s.flight->commandedRotation().eulerAngles().z, 1, 0.05f);
  EXPECT_NEAR(Sky::signedAngle(s.jet->transform().eulerAngles().z), 1, 0.1f);
}

TEST(FlightSystem, AutopilotWithoutFollowTargetFliesStraight) {
  Sky s(R"("AutoPilot":true)", {0, 30, 0});
  s.t.seconds(2);
  EXPECT_NEAR(Sky::signedAngle(s.jet->transform().eulerAngles().y), 30, 1e-2);
  const Vector3 v = s.body()->velocity();
  // Heading is measured from +z toward +x, hence atan2 with x first. It shows that the body moves
  // where the nose points.
  EXPECT_NEAR(std::atan2(v.x, v.z) * engine::Mathf::Rad2Deg, 30, 0.1f);
  EXPECT_NEAR(std::hypot(v.x, v.z), 100, 0.1f);
}

TEST(FlightSystem, AutopilotTurnsTowardATargetAhead) {
  // Starts at the origin so the target lies atan(300 / 1000), about 17°, to the right. The check
  // below asks for roughly 3° of that within a second.
  Sky s(R"("AutoPilot":true,"FollowTarget":true,"PositionTarget":[300,0,1000])", {}, {0, 0, 0});
  s.t.seconds(1);
  EXPECT_GT(s.jet->transform().forward().x, 0.05f);
  EXPECT_NE(Sky::signedAngle(s.jet->transform().eulerAngles().z), 0);  // it banks into the turn
}

TEST(FlightSystem, AutopilotWithTargetBehindRaisesTheSteeringPointAndTurnsAround) {
  Sky s(R"("AutoPilot":true,"FollowTarget":true,"PositionTarget":[0,0,-1000])", {}, {0, 0, 0});
  s.ticks(1);
  EXPECT_GT(s.flight->steeringPoint().y, 0.09f);  // raised by 0.1 a tick while the target is straight behind
  for (int i = 0; i < 20; ++i) {
    s.ticks(1);
    const float above = s.flight->steeringPoint().y - s.jet->transform().position().y;
    ASSERT_GT(above, 0.2f) << i;                       // the point stays above the aircraft...
    ASSERT_GT(s.jet->transform().forward().y, 0) << i;  // ...so the nose comes up
  }
  s.ticks(60);
  // Below 0.5 means the nose has swung more than 60° away from its first direction, +z.
  EXPECT_LT(s.jet->transform().forward().z, 0.5f);  // turning toward the target behind
}
