// The shipped player jet under a finger: the throttle strip shows in the speed both ways, a drag
// turns it in proportion, and letting go never leaves it rolling over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "flight/FlightSystem.h"
#include "support/TestWorld.h"

namespace {

struct Jet {
  testing_support::TestWorld t{1280, 720};
  engine::GameObject* jet;
  CorvaneKit::FlightSystem* flight;
  Jet() {
    t.load(R"({"settings":{"gravity":[0,-9.81,0]},"objects":[{"name":"Player","tag":"Player","prefab":"PlayerJet",
        "transform":{"position":[0,1500,0]}}]})");
    jet = t.find("Player");
    flight = jet->GetComponent<CorvaneKit::FlightSystem>();
    t.seconds(1);
  }
  engine::InputState& in() { return t.world.input(); }
  /// A finger that comes down at `from` and moves `pixels` to the right over `frames` frames, then lifts.
  void dragRight(float pixels, int frames) {
    engine::Vector2 p{300, 360};
    in().fingerDown(0, p);
    t.frames(1);
    for (int i = 0; i < frames; ++i) {
      p.x += pixels / static_cast<float>(frames);
      in().fingerMove(0, p);
      t.frames(1);
    }
    in().fingerUp(0);
    t.frames(1);
  }
  float bank() const {
    float z = jet->transform().eulerAngles().z;
    return z > 180 ? 360 - z : z;
  }
  float heading() const { return jet->transform().eulerAngles().y; }
};

TEST(PlayerJetControls, ThrottleStripSpeedsUpAndEasesBack) {
  Jet j;
  const float cruise = j.flight->VelocitySpeed;
  j.in().tap({320, 25}, 5);  // a quarter across the strip
  j.t.seconds(5);
  const float fast = j.flight->VelocitySpeed;
  EXPECT_GT(fast, cruise * 1.3f) << "cruise " << cruise;
  j.in().tap({0, 25}, 5);  // its left edge
  j.t.seconds(5);
  EXPECT_LT(j.flight->VelocitySpeed, fast - 0.25f * (fast - cruise));
}

TEST(PlayerJetControls, DragsTurnInProportionAndLettingGoLevelsTheWings) {
  float turned[2];
  const float pixels[2] = {10, 40};
  for (int k = 0; k < 2; ++k) {
    Jet j;
    const float before = j.heading();
    float maxBank = 0;
    j.dragRight(pixels[k], static_cast<int>(pixels[k]) / 2);  // two pixels a frame
    for (int i = 0; i < 240; ++i) {
      j.t.frames(1);
      maxBank = std::max(maxBank, j.bank());
    }
    turned[k] = std::fmod(j.heading() - before + 360.0f, 360.0f);
    EXPECT_LT(maxBank, 45.0f) << pixels[k] << " px";
    EXPECT_LT(j.bank(), 8.0f) << "still banked 4 s after a " << pixels[k] << " px drag";
    EXPECT_GT(j.jet->transform().up().y, 0.95f);
  }
  EXPECT_GT(turned[0], 1.0f);
  EXPECT_LT(turned[0], 20.0f);  // a small drag is a small turn
  EXPECT_GT(turned[1], 2.5f * turned[0]);
  EXPECT_LT(turned[1], 6.0f * turned[0]);
}

}  // namespace
