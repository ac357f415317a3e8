/*
 * Pulses wait in the current World's queue until take() empties it; with no current World, Vibrate
 * does nothing.
 */
#include "engine/input/Vibration.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

namespace {
constexpr float kLongestPulse = 2.0f;  ///< seconds
constexpr size_t kMostPending = 16;    ///< a platform that never takes them does not grow the queue
}  // namespace

void VibrationQueue::request(VibrationPulse p) {
  // NaN fails both <= 0 tests, so isfinite has to catch it.
  if (!std::isfinite(p.seconds) || !std::isfinite(p.strength) || p.seconds <= 0 || p.strength <= 0) return;
  p.seconds = std::min(p.seconds, kLongestPulse);
  p.strength = std::min(p.strength, 1.0f);
  // The oldest pulse makes room: a 17th waiting request drops the first, yet requested_ still
  // counts both.
  if (pending_.size() >= kMostPending) pending_.erase(pending_.begin());
  pending_.push_back(p);
  ++requested_;
}

std::vector<VibrationPulse> VibrationQueue::take() {
  std::vector<VibrationPulse> out;
  out.swap(pending_);
  return out;
}

void Vibration::Vibrate(float seconds, float strength) {
  if (World* w = World::current()) w->slot<VibrationQueue>().request({seconds, strength});
}

}  // namespace engine
