#pragma once
// Frame-time percentiles for the run report, in fixed memory: a session may run for hours, so the
// window keeps a histogram rather than one number per frame.
#include <array>
#include <cstdint>

namespace engine::window {

class FrameTimeStats {
 public:
  static constexpr double kBucketMs = 0.02;  ///< resolution of the percentiles
  static constexpr int kBuckets = 10000;     ///< covers 0–200 ms; slower frames share the last one

  void Add(double ms);
  /// The q-quantile (0..1) of the frames added, to the bucket's resolution; the slowest frame's own
  /// time when it falls past the histogram; 0 with no frames.
  double Percentile(double q) const;
  uint64_t Count() const { return count_; }

 private:
  std::array<uint32_t, kBuckets> buckets_{};
  uint64_t count_ = 0;
  double maxMs_ = 0;
};

}  // namespace engine::window
