#pragma once
// Seeded random source: integer ranges exclude the top, float ranges include both ends.
#include <cstdint>

#include "engine/math/Quaternion.h"

namespace engine {

class RandomSource {
 public:
  /// A run given no seed draws from this one.
  static constexpr uint64_t kDefaultSeed = 0x5eedULL;
  explicit RandomSource(uint64_t seed = kDefaultSeed) { seed_(seed); }
  void seed_(uint64_t s);
  uint64_t next();
  /// [lo, hi); returns lo when hi <= lo.
  int range(int lo, int hi);
  /// [lo, hi], either order.
  float range(float lo, float hi);
  float value() { return range(0.0f, 1.0f); }
  Vector3 insideUnitSphere();
  Vector3 onUnitSphere();
  Vector2 insideUnitCircle();
  Quaternion rotation();

 private:
  uint64_t s_[2] = {0, 0};
};

/// Static access for behaviours; draws from the current world's source.
struct Random {
  static int Range(int lo, int hi);
  static float Range(float lo, float hi);
  static float value();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  static Vector2 insideUnitCircle();
  static Quaternion rotation();
  static void InitState(uint64_t seed);
};

}  // namespace engine
