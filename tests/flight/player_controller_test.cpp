/*
 * Steers a jet with simulated fingers, tilt and named buttons and checks what arrives at the other
 * end: shots, throttle, roll and pitch, weapon and camera index, and the player block of the run
 * report. Cockpit loads the jet, runs one frame and keeps pointers to its components; a test then
 * changes the input state, runs frames so that the controller reads it, and inspects the flight
 * system, the weapons or the view. The touch points and button rectangles are fixed numbers that
 * assume Cockpit's 1920 by 1080 screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "flight/FlightSystem.h"
#include "flight/FlightView.h"
#include "flight/PlayerController.h"
#include "flight/PlayerManager.h"
#include "support/TestWorld.h"
#include "weapons/GameSeams.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

using CorvaneKit::FlightSystem;
using CorvaneKit::PlayerController;
using engine::Rect;
using engine::Vector2;

namespace {

// Launchers that fire at every call and count shots in their ammunition.
const char* kGun = R"({"type":"WeaponLauncher","fields":{"FireRate":-1,"Ammo":1000,"AmmoMax":1000}})";

// The pointers refer to objects owned by t, so they last no longer than the world, and no longer
// than the player object if a test kills it.
struct Cockpit {
  testing_support::TestWorld t{1920, 1080};
  engine::GameObject* jet;
  FlightSystem* flight;
  PlayerController* control;
  TolmWeaponSystem::WeaponController* weapons;

  explicit Cockpit(const std::string& controlFields = "", bool withRig = false) {
    // The rig is optional because some tests need a scene without a FlightView. Its text starts
    // with a comma since it follows the Player object in the list.
    std::string rig = withRig ? R"(,{"name":"Rig","components":[{"type":"Camera"},{"type":"FlightView"}]})" : "";
    t.load(R"({"settings":{"gravity":[0,-9.81,0]},"objects":[{"name":"Player","tag":"Player",
      "transform":{"position":[0,500,0]},"components":[{"type":"Rigidbody"},{"type":"FlightSystem"},
      {"type":"WeaponController"},{"type":"PlayerController","fields":{)" + controlFields + R"(}},{"type":"PlayerManager"}],
      "children":[{"name":"Gun","components":[)" + kGun + R"(]},{"name":"Rack","components":[)" + kGun + R"(]}]})" +
           rig + "]}");
    jet = t.find("Player");
    flight = jet->GetComponent<FlightSystem>();
    control = jet->GetComponent<PlayerController>();
    weapons = jet->GetComponent<TolmWeaponSystem::WeaponController>();
    // The tests read the zones and the filled-in references straight after construction, so one
    // frame has to run first.
    t.frames(1);
  }
  // The 1000 is the starting Ammo in kGun; change the two together. Each shot takes one round, so
  // the shortfall is the number of shots.
  int shots(const char* launcher = "Player/Gun") {
    return 1000 - t.find(launcher)->GetComponent<TolmWeaponSystem::WeaponLauncher>()->Ammo;
  }
  /// Taps a help-block button by its GUI rectangle (top-left origin).
  void click(Rect r) {
    // Aims at the centre of the rectangle and turns y over, because touches count from the bottom:
    // {20, 150, 200, 40} has its centre 170 below the top, which gives the touch (120, 910).
    // Finger id 9 stays clear of ids 0 and 1, which the tests hold down themselves.
    t.world.input().tap({r.x + r.width / 2, 1080 - (r.y + r.height / 2)}, 9);
    t.frames(1);
  }
  bool drew(const std::string& text) {
    auto texts = t.world.gui().texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

void expectRect(const Rect& got, Rect want, const char* what) {
  EXPECT_EQ(got, want) << what << ": " << got.x << "," << got.y << "," << got.width << "," << got.height;
}

TEST(PlayerController, ZonesAreBuiltFromTheScreenSize) {
  Cockpit c;
  // The left half is split by height into 980 for steering and 100 above it for switching,
  // together 1080. The throttle strip is the lowest 50 pixels of the steering rectangle, so the
  // two overlap there.
  expectRect(c.control->controllerZone()->AreaTouch, {0, 0, 960, 980}, "steering");
  expectRect(c.control->fireZone()->AreaTouch, {960, 0, 960, 1080}, "fire");
  expectRect(c.control->switchZone()->AreaTouch, {0, 980, 960, 100}, "switch");
  expectRect(c.control->sliceZone()->AreaTouch, {0, 0, 960, 50}, "throttle");

  testing_support::TestWorld odd(1281, 720);  // half of an odd width rounds down
  odd.load(R"({"objects":[{"name":"P","components":[{"type":"FlightSystem"},{"type":"PlayerController"}]}]})");
  odd.frames(1);
  auto* pc = odd.find("P")->GetComponent<PlayerController>();
  expectRect(pc->fireZone()->AreaTouch, {640, 0, 640, 720}, "fire");
}

TEST(PlayerController, RegistersItselfAsThePlayerController) {
  Cockpit c;
  EXPECT_EQ(CorvaneKit::CorvaneGame::playerController.get(), c.control);
}

TEST(PlayerController, ARestingFingerOnTheRightHalfFiresAMovingOneDoesNot) {
  Cockpit c;
  c.t.world.input().fingerDown(0, {1500, 500});
  c.t.frames(1);
  // The launchers fire at every call, so the count equals the number of frames in which the zone
  // reported a press: one for the touch-down, then two at rest.
  EXPECT_EQ(c.shots(), 1);  // began
  c.t.frames(2);
  EXPECT_EQ(c.shots(), 3);  // stationary
  c.t.world.input().fingerMove(0, {1520, 500});
  c.t.frames(1);
  EXPECT_EQ(c.shots(), 3);  // moving
  c.t.world.input().fingerUp(0);
  c.t.frames(2);
  EXPECT_EQ(c.shots(), 3);
  // Calling Shoot directly fires with no finger on the screen, so it does not depend on the zone.
  c.control->Shoot();  // the on-screen fire button
  EXPECT_EQ(c.shots(), 4);
}

TEST(PlayerController, ThrottleStripIsASliderThatKeepsItsValue) {
  Cockpit c;
  EXPECT_EQ(c.flight->throttle(), 0);
  // The strip is 960 wide, so a finger at x = 480 sets 480 / 960 = 0.5.
  c.t.world.input().fingerDown(0, {480, 25});
  c.t.frames(1);
  EXPECT_FLOAT_EQ(c.flight->throttle(), 0.5f);
  c.t.world.input().fingerUp(0);
  c.t.frames(1);
  // Sampled after the lift has been read, so any gain in speed over the next five frames comes
  // from the kept throttle and not from a finger.
  const float m = c.flight->moveSpeed();
  c.t.frames(5);
  EXPECT_FLOAT_EQ(c.flight->throttle(), 0.5f);  // still SpeedUp(0.5) after the lift
  EXPECT_GT(c.flight->moveSpeed(), m);
}

TEST(PlayerController, DragSteeringRollsYawsAndPitchesWithTheFinger) {
  Cockpit c;
  c.t.seconds(0.2);  // up to speed, full pitch authority
  c.t.world.input().fingerDown(0, {400, 500});
  c.t.frames(1);
  EXPECT_TRUE(c.flight->FixedX);
  EXPECT_FALSE(c.flight->FixedY);
  EXPECT_TRUE(c.flight->FixedZ);
  // Right and up on the screen: positive horizontal axis, positive vertical axis (nose down).
  c.t.world.input().fingerMove(0, {420, 520});
  c.t.frames(1);
  EXPECT_GT(c.flight->roll, 0);
  EXPECT_GT(c.flight->pitch, 0);
  EXPECT_GT(c.flight->yaw, 0);
  // Saturated: the axis is (0.707, 0.707) × 3.5, clamped to the limits (2, 1) by the flight model.
  const float dt = 1.0f / 60.0f;
  // 0.707 × 3.5 is about 2.47, cut to 2 for roll and 1 for pitch. Over one frame of 1/60 s the
  // factors 3 and 2 make that 0.1 and 0.033.
  EXPECT_NEAR(c.flight->roll, 2 * 3 * dt, 1e-3);
  EXPECT_NEAR(c.flight->pitch, 1 * 2 * dt, 1e-3);
}

TEST(PlayerController, SimpleControlIsCopiedAndDragSteeringSettlesBackToOneDegree) {
  // A short drag to the right, then the finger lifts. With simple control the fixed axes pull
  // pitch and bank back to 1°; without it the bank the drag rolled in stays.
  for (bool simple : {true, false}) {
    Cockpit c(simple ? R"("SimpleControl":true)" : "");
    EXPECT_EQ(c.flight->SimpleControl, simple);
    c.t.world.input().fingerDown(0, {400, 500});
    c.t.frames(1);
    // Twenty moves of 2 pixels, from 402 to 440. The finger has to keep moving to keep steering,
    // since a held drag dies away.
    for (int i = 0; i < 20; ++i) {
      c.t.world.input().fingerMove(0, {402.0f + 2 * i, 500});
      c.t.frames(1);
    }
    c.t.world.input().fingerUp(0);
    c.t.seconds(8);
    const engine::Vector3 e = c.flight->commandedRotation().eulerAngles();
    EXPECT_NE(e.y, 0);  // the heading turned
    if (simple) {
      EXPECT_NEAR(e.x, 1, 0.1f);
      EXPECT_NEAR(e.z, 1, 0.1f);
    } else {
      // Euler angles run from 0 to 360, so a bank to the other side reads as a large number; 340
      // is folded to −20 before its size is compared.
      EXPECT_GT(std::fabs(e.z > 180 ? e.z - 360 : e.z), 10);
    }
  }
}

// The targets already contain the limits and factors of the flight model; multiplied by the frame
// time they give the roll and pitch expected one frame after both were 0.
struct TiltCase {
  const char* name;
  engine::Vector3 a;
  float rollTarget, pitchTarget;
};

class PlayerTilt : public ::testing::TestWithParam<TiltCase> {};

TEST_P(PlayerTilt, TiltAxesFeedTheFlightModel) {
  const TiltCase& c = GetParam();
  Cockpit k(R"("Acceleration":true)");
  k.t.seconds(0.2);
  // The warm-up frames may leave some roll and pitch behind. Starting again from 0 makes the
  // result the work of a single frame.
  k.flight->roll = 0;
  k.flight->pitch = 0;
  k.t.world.input().setAcceleration(c.a);
  k.t.frames(1);
  // Tilt leaves the X and Y axes free, unlike drag steering, which fixes X.
  EXPECT_FALSE(k.flight->FixedX);
  EXPECT_FALSE(k.flight->FixedY);
  EXPECT_TRUE(k.flight->FixedZ);
  const float dt = 1.0f / 60.0f;
  EXPECT_NEAR(k.flight->roll, c.rollTarget * dt, 1e-4);
  EXPECT_NEAR(k.flight->pitch, c.pitchTarget * dt, 1e-4);
}

// A y of −0.3 is the neutral hold: −0.3 + 0.3 = 0 gives no pitch. For the hard left tilt, −1 × 5 =
// −5 is cut to −2, and −2 × 3 gives the roll target −6.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerTilt,
                         ::testing::Values(TiltCase{"HeldAtRest", {0, -0.3f, -0.95f}, 0, 0},
                                           // (0.7 + 0.3) × 0.5 × 5 = 2.5, clamped to 1: pitch target 2.
                                           TiltCase{"TippedForward", {0, 0.7f, -0.7f}, 0, 2},
                                           // 0.1 × 5 = 0.5 inside the limit: roll target 1.5.
                                           TiltCase{"TiltedRight", {0.1f, -0.3f, -0.95f}, 1.5f, 0},
                                           TiltCase{"TiltedHardLeft", {-1, -0.3f, 0}, -6, 0}),
                         [](const ::testing::TestParamInfo<TiltCase>& i) { return std::string(i.param.name); });

TEST(PlayerController, InactiveControlPassesNothingOnButTheHelpBlockWorks) {
  Cockpit c(R"("Active":false,"ShowHowto":true)");
  c.t.world.input().fingerDown(0, {1500, 500});
  c.t.world.input().fingerDown(1, {480, 25});
  c.t.frames(3);
  EXPECT_EQ(c.shots(), 0);
  EXPECT_EQ(c.flight->throttle(), 0);
  EXPECT_FALSE(c.flight->FixedX);  // the fixed-axis flags were never written
  // Both fingers are lifted before the click, so the tap is the only touch left when the button is
  // tested.
  c.t.world.input().fingerUp(0);
  c.t.world.input().fingerUp(1);
  c.t.frames(1);
  c.click({20, 150, 200, 40});
  EXPECT_TRUE(c.control->Acceleration);
}

TEST(PlayerController, HelpBlockDrawsAndTogglesAndSwitches) {
  Cockpit c(R"("ShowHowto":true)", /*withRig=*/true);
  c.t.frames(1);
  EXPECT_TRUE(c.drew("Gyroscope False"));
  EXPECT_TRUE(c.drew("Change View"));
  EXPECT_TRUE(c.drew("Change Weapons"));
  EXPECT_TRUE(c.drew("Simple Control False"));
  c.click({20, 150, 200, 40});
  EXPECT_TRUE(c.control->Acceleration);
  // The label is drawn from the flag, so another frame runs before the new text is looked for.
  c.t.frames(1);
  EXPECT_TRUE(c.drew("Gyroscope True"));
  c.click({20, 300, 200, 40});
  EXPECT_TRUE(c.control->SimpleControl);
  c.click({20, 250, 200, 40});
  // The scene has two launchers, Gun and Rack, so one switch goes from index 0 to 1.
  EXPECT_EQ(c.weapons->CurrentWeapon, 1);
  auto* view = c.t.find("Rig")->GetComponent<CorvaneKit::FlightView>();
  c.click({20, 200, 200, 40});
  EXPECT_EQ(view->currentIndex(), 0);  // only the rig is listed: wraps to it
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(c.t.lines.empty()) << c.t.lines.front();
}

TEST(PlayerController, NamedButtonsSwitchWeaponAndViewOncePerRelease) {
  Cockpit c("", /*withRig=*/true);
  auto* view = c.t.find("Rig")->GetComponent<CorvaneKit::FlightView>();
  c.t.world.input().buttonReleased("SwitchWeapon");
  c.t.frames(3);
  EXPECT_EQ(c.weapons->CurrentWeapon, 1);
  c.t.world.input().buttonReleased("SwitchCameras");
  c.t.frames(1);
  EXPECT_EQ(view->currentIndex(), 0);  // only the rig is listed: wraps to it
  c.control->Active = false;           // paused: the buttons do nothing
  c.t.world.input().buttonReleased("SwitchWeapon");
  c.t.frames(1);
  // With two launchers a further switch would bring the index back to 0, so 1 shows that the
  // release was ignored.
  EXPECT_EQ(c.weapons->CurrentWeapon, 1);
}

TEST(PlayerController, ChangeViewWithoutARigDoesNothing) {
  Cockpit c(R"("ShowHowto":true)");
  c.click({20, 200, 200, 40});
  EXPECT_TRUE(c.t.lines.empty()) << c.t.lines.front();
}

TEST(PlayerController, HelpBlockIsHiddenByDefault) {
  Cockpit c;
  c.t.frames(1);
  EXPECT_FALSE(c.drew("Change View"));
}

// The scene sets neither reference; both are filled in by the end of the single frame that Cockpit
// runs.
TEST(PlayerManager, FindsItsControllerAndMarksTheRigsTarget) {
  Cockpit c("", /*withRig=*/true);
  auto* marker = c.jet->GetComponent<CorvaneKit::PlayerManager>();
  EXPECT_EQ(marker->PlayerControl.get(), c.control);
  EXPECT_EQ(c.t.find("Rig")->GetComponent<CorvaneKit::FlightView>()->Target.get(), c.jet);
}

}  // namespace

#include <nlohmann/json.hpp>

#include "harness/Report.h"

namespace {

TEST(PlayerManager, TheRunReportCarriesThePlayersHealthAndLifeAfterDeathToo) {
  Cockpit c;
  // Builds a new report on every call, so each expectation sees the current state, and returns the
  // block by value because the report itself is a temporary.
  auto player = [&] { return engine::BuildReport(c.t.world, {})["player"]; };
  EXPECT_EQ(player()["hp"], 100);
  EXPECT_EQ(player()["alive"], true);
  c.jet->SendMessage("ApplyDamage", 30, engine::SendMessageOptions::DontRequireReceiver);
  EXPECT_EQ(player()["hp"], 70);
  c.jet->SendMessage("ApplyDamage", 100, engine::SendMessageOptions::DontRequireReceiver);
  EXPECT_EQ(player()["alive"], false);  // dead, not yet removed
  c.t.frames(1);
  ASSERT_EQ(c.t.find("Player"), nullptr);
  // 100 − 30 − 100 = −30: health is not cut off at 0, and the block keeps its last values after
  // the object has been removed.
  EXPECT_EQ(player()["hp"], -30);
  EXPECT_EQ(player()["alive"], false);

  testing_support::TestWorld other;  // a scene without a marker has no block
  EXPECT_FALSE(engine::BuildReport(other.world, {}).contains("player"));
}

}  // namespace

TEST(PlayerController, AHugeTiltKeepsTheFlightFinite) {
  // 3.4e38 g once turned rotation and velocity into NaN for the rest of the run.
  Cockpit k(R"("Acceleration":true)");
  // These values lie just below the largest float, so multiplying one by 5 already overflows to
  // infinity. isfinite below rejects infinity as well as NaN.
  k.t.world.input().setAcceleration({3.4e38f, 3.4e38f, -3.4e38f});
  k.t.seconds(3);
  const engine::Quaternion q = k.jet->transform().rotation();
  const engine::Vector3 p = k.jet->transform().position();
  for (float v : {q.x, q.y, q.z, q.w, p.x, p.y, p.z, k.flight->yaw}) EXPECT_TRUE(std::isfinite(v)) << v;
}
