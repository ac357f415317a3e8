#include "engine/platform/frame_time_stats.h"

#include <algorithm>
#include <cmath>

namespace engine::window {

void FrameTimeStats::Add(double ms) {
  if (!(ms >= 0)) ms = 0;  // a clock step backwards (or NaN) counts as an instant frame
  int i = static_cast<int>(std::min(ms / kBucketMs, static_cast<double>(kBuckets - 1)));
  ++buckets_[static_cast<size_t>(i)];
  ++count_;
  maxMs_ = std::max(maxMs_, ms);
}

double FrameTimeStats::Percentile(double q) const {
  if (count_ == 0) return 0;
  // Nearest rank, as a sort of every sample would give.
  uint64_t rank = static_cast<uint64_t>(std::clamp(q, 0.0, 1.0) * static_cast<double>(count_ - 1) + 0.5);
  uint64_t seen = 0;
  for (int i = 0; i < kBuckets; ++i) {
    seen += buckets_[static_cast<size_t>(i)];
    if (seen > rank) return i == kBuckets - 1 ? maxMs_ : (i + 0.5) * kBucketMs;
  }
  return maxMs_;
}

}  // namespace engine::window
