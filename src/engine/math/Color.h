/*
 * A float RGBA value with blending and scaling; no operation clamps the channels, so results can
 * go above 1 or below 0.
 */
#pragma once
#include "engine/math/Mathf.h"

namespace engine {

/// Linear RGBA in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  // With t held to [0, 1], t = 3 gives y rather than a colour beyond it.
  static Color Lerp(Color x, Color y, float t) {
    t = Mathf::Clamp01(t);
    return LerpUnclamped(x, y, t);
  }
  // A t outside [0, 1] extrapolates: black to white at t = 2 gives r = 2.
  static constexpr Color LerpUnclamped(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  /// Brightness times s, alpha kept (a light's colour times its intensity).
  constexpr Color RGBMultiplied(float s) const { return {r * s, g * s, b * s, a}; }
  // Scales alpha too, unlike RGBMultiplied: white() * 0.5f has a = 0.5.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
