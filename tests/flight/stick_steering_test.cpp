// The touch stick on the shipped player jet: the finger's offset from where it came down steers,
// a held offset keeps turning (a held drag levels out), and letting go ends the turn.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "flight/PlayerController.h"
#include "flight/TouchStick.h"
#include "support/TestWorld.h"

namespace {

struct Jet {
  testing_support::TestWorld t{1280, 720};
  engine::GameObject* jet;
  CorvaneKit::PlayerController* control;
  explicit Jet(bool stick) {
    t.load(std::string(R"({"settings":{"gravity":[0,-9.81,0]},"objects":[{"name":"Player","tag":"Player","prefab":"PlayerJet",
        "transform":{"position":[0,1500,0]},"components":[{"type":"PlayerController","fields":{"StickSteering":)") +
           (stick ? "true" : "false") + "}}]}]}");
    jet = t.find("Player");
    control = jet->GetComponent<CorvaneKit::PlayerController>();
    t.seconds(1);
  }
  engine::InputState& in() { return t.world.input(); }
  float radius() const { return control->stick()->radius(); }
  engine::Vector2 deflection() const { return control->stick()->deflection(); }
  /// Heading change in degrees over `s` seconds, unwrapped (the jet turns less than a half turn a
  /// frame).
  float turn(double s) {
    float total = 0, last = jet->transform().eulerAngles().y;
    for (int i = 0; i < static_cast<int>(s * 60); ++i) {
      t.frames(1);
      float now = jet->transform().eulerAngles().y, d = now - last;
      if (d > 180) d -= 360;
      if (d < -180) d += 360;
      total += d;
      last = now;
    }
    return total;
  }
};

TEST(StickSteering, AHeldStickKeepsTurningWhereAHeldDragLevelsOut) {
  float held[2];
  for (bool stick : {false, true}) {
    Jet j(stick);
    // The same finger: down, a quick move of one stick radius to the right, then held still.
    engine::Vector2 p{300, 360};
    j.in().fingerDown(0, p);
    j.t.frames(1);
    p.x += j.radius();
    j.in().fingerMove(0, p);
    j.t.frames(1);
    held[stick] = j.turn(3);
    if (stick) {
      EXPECT_GT(held[stick], 120.0f);  // about 55 degrees a second at full stick
      j.in().fingerUp(0);
      j.t.frames(1);
      EXPECT_EQ(j.deflection(), (engine::Vector2{0, 0}));
      j.t.seconds(0.5);  // the jet settles onto the new heading
      EXPECT_LT(std::fabs(j.turn(1)), 5.0f);  // and the turn has ended
    }
  }
  EXPECT_LT(held[false], 30.0f);
}

TEST(StickSteering, DeflectionIsTheOffsetFromWhereTheFingerCameDown) {
  Jet j(true);
  const float r = j.radius();
  EXPECT_FLOAT_EQ(r, 72.0f);  // a tenth of the screen's height
  struct Case {
    engine::Vector2 offset;  ///< touch pixels from the centre, y up
    engine::Vector2 want;    ///< x right, y down the screen
  } cases[] = {
      {{0.05f * r, 0}, {0, 0}},            // inside the dead zone
      {{0.55f * r, 0}, {0.5f, 0}},         // past it the stick reads from 0
      {{0, r}, {0, -1}},                   // up the screen
      {{-3 * r, 0}, {-1, 0}},              // beyond the ring: full deflection
      {{0.6f * r, -0.8f * r}, {0.6f, 0.8f}},  // a full-length diagonal, down-right on the screen
  };
  const engine::Vector2 centre{400, 300};
  j.in().fingerDown(3, centre);
  j.t.frames(1);
  EXPECT_TRUE(j.control->stick()->held());
  EXPECT_EQ(j.deflection(), (engine::Vector2{0, 0}));
  for (size_t i = 0; i < std::size(cases); ++i) {
    j.in().fingerMove(3, centre + cases[i].offset);
    j.t.frames(2);  // the second frame holds the finger still: the stick keeps its deflection
    EXPECT_NEAR(j.deflection().x, cases[i].want.x, 1e-3f) << i;
    EXPECT_NEAR(j.deflection().y, cases[i].want.y, 1e-3f) << i;
  }
  // The finger that owns the stick steers even out of the zone (into the fire half).
  j.in().fingerMove(3, {900, 300});
  j.t.frames(1);
  EXPECT_NEAR(j.deflection().x, 1.0f, 1e-3f);
  // A second finger on the left half does not take the stick over.
  j.in().fingerDown(4, {100, 500});
  j.t.frames(1);
  EXPECT_NEAR(j.control->stick()->centre().x, 400.0f, 1e-3f);
  j.in().fingerUp(4);
  j.in().fingerUp(3);
  j.t.frames(1);
  EXPECT_FALSE(j.control->stick()->held());
  // A finger on the throttle strip sets the throttle, not the stick.
  j.in().fingerDown(5, {320, 25});
  j.t.frames(2);
  EXPECT_FALSE(j.control->stick()->held());
  EXPECT_NEAR(j.control->sliceZone()->slideVal.x, 0.5f, 1e-3f);
}

}  // namespace
