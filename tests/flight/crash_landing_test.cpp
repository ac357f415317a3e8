// The player's jet in the shipped scenes: scenery and targets crash it, the runway lands it, and
// nothing solid holds it hanging in the air.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "flight/FlightSystem.h"
#include "support/TestWorld.h"

namespace {

using engine::Vector3;

struct Level {
  testing_support::TestWorld t;
  explicit Level(const char* scene) { t.loadScene(scene); }
  engine::GameObject* player() { return t.find("Player"); }
  /// Seconds until the player's jet is gone, or -1 if it lives through `limit`.
  double secondsToCrash(double limit) {
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      t.frames(1);
      if (!player()) return i / 60.0;
    }
    return -1;
  }
};

TEST(CrashAndLanding, UntouchedJetInTheRangeCrashesIntoTheFirstTarget) {
  Level range("range");
  double crash = range.secondsToCrash(30);
  ASSERT_GT(crash, 0) << "still flying at " << range.player()->GetComponent<engine::Rigidbody>()->velocity().magnitude();
  EXPECT_LT(crash, 8);  // the first target stands 500 ahead, across its path
  EXPECT_TRUE(range.t.find("PlayerWreck"));
  EXPECT_EQ(range.t.logCount("The player's jet is down: the fight is over"), 1);
}

TEST(CrashAndLanding, DivingIntoTheDogfightGroundKillsTheJet) {
  Level dogfight("dogfight");
  // A finger on the left half dragging steadily up the screen: nose down, held.
  auto& in = dogfight.t.world.input();
  engine::Vector2 finger{320, 150};
  in.fingerDown(0, finger);
  double crash = -1;
  for (int i = 0; i < 20 * 60 && crash < 0; ++i) {
    finger.y += 0.5f;
    in.fingerMove(0, finger);
    dogfight.t.frames(1);
    if (!dogfight.player()) crash = i / 60.0;
  }
  EXPECT_GT(crash, 0);
  engine::GameObject* wreck = dogfight.t.find("PlayerWreck");
  ASSERT_TRUE(wreck);
  EXPECT_LT(wreck->transform().position().y, 150);
}

TEST(CrashAndLanding, RollingOnTheRunwayLandsTheJetUnharmed) {
  Level range("range");
  engine::GameObject* jet = range.player();
  // Just above the runway, level, a little nose-up as for a landing.
  jet->transform().setPosition({0, 3, -400});
  jet->transform().setEulerAngles({-2, 0, 0});
  auto* flight = jet->GetComponent<CorvaneKit::FlightSystem>();
  range.t.seconds(6);
  ASSERT_TRUE(range.player());
  EXPECT_EQ(flight->HP, 1000);
  EXPECT_LT(flight->VelocitySpeed, 90.0f);  // it runs down while it rolls
  EXPECT_LT(jet->transform().position().y, 5.0f);
}

}  // namespace
