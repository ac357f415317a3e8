#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/frame_time_stats.h"

using engine::window::FrameTimeStats;

TEST(FrameTimeStats, PercentilesMatchASortOfEveryFrameToTheBucket) {
  FrameTimeStats s;
  EXPECT_EQ(s.Percentile(0.5), 0);
  // 100 frames of 1..100 ms: nearest rank gives 51 ms at the median and 95 ms at p95.
  for (int ms = 100; ms >= 1; --ms) s.Add(ms);
  EXPECT_NEAR(s.Percentile(0.5), 51, FrameTimeStats::kBucketMs);
  EXPECT_NEAR(s.Percentile(0.95), 95, FrameTimeStats::kBucketMs);
  EXPECT_NEAR(s.Percentile(0), 1, FrameTimeStats::kBucketMs);
  EXPECT_EQ(s.Count(), 100u);
}

TEST(FrameTimeStats, FramesPastTheHistogramReportTheSlowestAndOddTimesCountAsInstant) {
  FrameTimeStats s;
  s.Add(16.6);
  s.Add(900);
  s.Add(1500);
  EXPECT_EQ(s.Percentile(1), 1500);  // past 200 ms the slowest frame's own time
  s.Add(-3);
  s.Add(std::nan(""));
  EXPECT_NEAR(s.Percentile(0), 0, FrameTimeStats::kBucketMs);
  EXPECT_EQ(s.Count(), 5u);
}
