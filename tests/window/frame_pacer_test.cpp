// Pacing decisions on a made-up clock: no sleeping, no display.
#include <gtest/gtest.h>

#include "engine/platform/frame_pacer.h"

#include <vector>

namespace engine::window {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Runs `frames` frames that each take `work` before the swap returns; returns the mean frame
// interval the pacer yields (work plus its sleep).
Clock::duration MeanInterval(FramePacer& p, Clock::duration work, int frames, Clock::time_point& now) {
  Clock::time_point start = now;
  for (int i = 0; i < frames; ++i) {
    now += work;
    now += p.Due(now);
  }
  return (now - start) / frames;
}

TEST(FramePacer, SleepsToTheDisplayRateWhereVsyncIsRefusedOrIgnored) {
  struct Case {
    const char* what;
    bool vsyncTaken;
    Clock::duration work;
    bool sleeps;
  };
  const Case cases[] = {
      {"vsync refused, fast frames", false, 3ms, true},
      {"vsync taken but ignored by the driver", true, 2ms, true},
      {"vsync taken and the swap blocks", true, 16667us, false},
  };
  for (const Case& c : cases) {
    FramePacer p(60, c.vsyncTaken);
    Clock::time_point now{1s};
    MeanInterval(p, c.work, 40, now);  // past the watching frames
    Clock::duration mean = MeanInterval(p, c.work, 120, now);
    EXPECT_EQ(p.Sleeping(), c.sleeps) << c.what;
    EXPECT_NEAR(Ms(mean), c.sleeps ? 16.667 : Ms(c.work), 0.05) << c.what;
  }
}

TEST(FramePacer, SlowFramesAndStallsAreNotMadeUpWithABurst) {
  FramePacer p(60, false);
  Clock::time_point now{1s};
  MeanInterval(p, 5ms, 10, now);
  now += 500ms;  // a load or a breakpoint
  EXPECT_EQ(p.Due(now), Clock::duration{}) << "a late frame waits for nothing";
  for (int i = 0; i < 3; ++i) {
    now += 5ms;
    Clock::duration wait = p.Due(now);
    EXPECT_GT(wait, Clock::duration{}) << "frame " << i << " after the stall: no burst to make it up";
    EXPECT_LE(wait, p.Period() - 5ms);
    now += wait;
  }
  EXPECT_EQ(p.Due(now + 25ms), Clock::duration{}) << "a frame slower than the period";
}

TEST(FramePacer, SlowFramesAmongQuickOnesKeepTheRate) {
  // Frames that cost more than a period now and then, as under a loaded machine: the rate holds at
  // the display's while the mean cost fits in a period, and is the frames' own when it does not.
  struct Case {
    const char* what;
    std::vector<Clock::duration> work;  // repeated
    double meanMs;
  };
  const Case cases[] = {
      {"one slow frame in two", {10ms, 20ms}, 16.667},
      {"one slow frame in four", {5ms, 30ms, 5ms, 5ms}, 16.667},
      {"every frame slow", {20ms}, 20.0},
  };
  for (const Case& c : cases) {
    FramePacer p(60, false);
    Clock::time_point now{1s};
    MeanInterval(p, 5ms, 3, now);
    const Clock::time_point start = now;
    const int rounds = 60;
    for (int r = 0; r < rounds; ++r)
      for (Clock::duration w : c.work) {
        now += w;
        now += p.Due(now);
      }
    EXPECT_NEAR(Ms(now - start) / (rounds * static_cast<double>(c.work.size())), c.meanMs, 0.05) << c.what;
  }
}

TEST(FramePacer, UnpacedOrUnknownRates) {
  FramePacer off(60, false, false);
  EXPECT_EQ(off.Due(Clock::time_point{1s}), Clock::duration{});
  for (double hz : {0.0, -1.0, 1e9}) EXPECT_EQ(FramePacer(hz, false).Period(), FramePacer(60, false).Period()) << hz;
  EXPECT_EQ(FramePacer(144, false).Period(), std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 144)));
}

}  // namespace
}  // namespace engine::window
