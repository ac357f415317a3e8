/*
 * Groups stateless scalar math as static functions, so no call depends on an earlier one. The
 * angle functions build on one another: Repeat wraps a value, DeltaAngle turns the wrapped
 * difference into the shorter signed turn, and LerpAngle and MoveTowardsAngle add part of that
 * turn to the start angle. Sin, Cos and Atan2 work in radians, so callers holding degrees convert
 * with Deg2Rad and Rad2Deg.
 */
#pragma once
// Scalar helpers with the engine's conventions: degrees, lerp factors clamped to [0, 1].
#include <algorithm>
#include <cmath>

namespace engine {

struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  static constexpr float Infinity = INFINITY;
  static constexpr float Epsilon = 1.401298e-45f;

  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Equal ends give 0 instead of dividing by zero. The ends may be reversed: (10, 0, 2.5) gives
  // -7.5 / -10 = 0.75.
  static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
  static float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
  }
  /// Wraps t into [0, length).
  static float Repeat(float t, float length) {
    // floor, unlike truncation, also wraps negatives upward: t = -30 with length 360 gives -30 +
    // 360 = 330. The clamp absorbs rounding error; length must not be zero.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
  }
  /// Shortest signed difference between two angles, in (-180, 180].
  static float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
  }
  // The result is not wrapped: from 350 to 10 at t = 0.5 gives 360.
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
  static float MoveTowardsAngle(float cur, float target, float maxDelta) {
    float d = DeltaAngle(cur, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // Aims at cur + d rather than target, so the step takes the short way: 350 toward 10 by 5
    // heads for 370 and gives 355.
    return MoveTowards(cur, cur + d, maxDelta);
  }
  static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
  static float Abs(float v) { return std::fabs(v); }
  static float Min(float a, float b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static int Min(int a, int b) { return a < b ? a : b; }
  static int Max(int a, int b) { return a > b ? a : b; }
  static float Sqrt(float v) { return std::sqrt(v); }
  static float Sin(float rad) { return std::sin(rad); }
  static float Cos(float rad) { return std::cos(rad); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }
  static float Pow(float a, float b) { return std::pow(a, b); }
  static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
  // In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
  static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
  static bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.2e-38f * 8.0f);
  }
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With t = 7 and length 5, Repeat over 10 leaves 7, and 5 - |7 - 5| = 3, on the way back down.
    return length - std::fabs(t - length);
  }
};

}  // namespace engine
