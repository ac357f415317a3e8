// The vibration service: what reaches the platform's queue, and what a bad request turns into.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/input/Vibration.h"
#include "support/TestWorld.h"

TEST(Vibration, RequestsAreKeptForThePlatformWithinSafeLimits) {
  testing_support::TestWorld t;
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    float seconds, strength;
    bool kept;
    float keptSeconds, keptStrength;
  } cases[] = {
      {0.2f, 0.5f, true, 0.2f, 0.5f},  {30, 3, true, 2.0f, 1.0f},  // a motor is never left running
      {0, 1, false, 0, 0},             {-1, 1, false, 0, 0},       {0.2f, 0, false, 0, 0},
      {nan, 1, false, 0, 0},           {inf, 1, false, 0, 0},      {0.2f, nan, false, 0, 0},
  };
  auto& queue = t.world.slot<engine::VibrationQueue>();
  for (const Case& c : cases) {
    engine::Vibration::Vibrate(c.seconds, c.strength);
    auto taken = queue.take();
    ASSERT_EQ(taken.size(), c.kept ? 1u : 0u) << c.seconds << " " << c.strength;
    if (c.kept) {
      EXPECT_FLOAT_EQ(taken[0].seconds, c.keptSeconds);
      EXPECT_FLOAT_EQ(taken[0].strength, c.keptStrength);
    }
  }
  EXPECT_EQ(queue.requested(), 2);
  // A platform that never takes them keeps only the latest few.
  for (int i = 0; i < 100; ++i) engine::Vibration::Vibrate(0.1f);
  EXPECT_LE(queue.take().size(), 16u);
}

TEST(InputDevice, TheLastFingerOrKeyNamesTheDeviceInUse) {
  engine::InputState in;
  EXPECT_EQ(in.lastDevice(), engine::InputDevice::Touch);  // a phone until told otherwise
  in.keyDown("Q");
  EXPECT_EQ(in.lastDevice(), engine::InputDevice::Keys);
  in.fingerDown(0, {10, 10});
  EXPECT_EQ(in.lastDevice(), engine::InputDevice::Touch);
  in.keyPress("Space");
  EXPECT_EQ(in.lastDevice(), engine::InputDevice::Keys);
  in.noteDevice(engine::InputDevice::Pad);  // the platform's word for a controller
  EXPECT_EQ(in.lastDevice(), engine::InputDevice::Pad);
}
