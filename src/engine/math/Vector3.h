/*
 * Provides the value type for points, directions and sizes, with arithmetic, products,
 * interpolation and angle helpers. Operations return new values, except the compound assignments,
 * the member Normalize and the writable index operator. Helpers that divide by a length mostly
 * test for tiny input first, while the plain division operators do not. Slerp is only declared
 * here, since its definition depends on quaternions, which in turn build on this type.
 */
#pragma once
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

/// Three 32-bit floats; left-handed world, +Y up, +Z forward.
struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0) {}
  // Explicit, as is the conversion back, so a dimension is not gained or dropped by accident;
  // going to Vector2 discards z.
  constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // Avoids the square root; compare it with squared thresholds, such as 1e-12 for a length of
  // 1e-6.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  /// Zero at or below a length of 0.00001, so tiny vectors never blow up into noise.
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
  }
  void Normalize() { *this = normalized(); }
  explicit operator Vector2() const { return {x, y}; }

  static Vector3 Normalize(Vector3 v) { return v.normalized(); }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, since swapping a and b negates the result. With these axes up x forward = right
  // and forward x right = up.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  /// Turns the direction along the great arc and interpolates the length linearly.
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
    Vector3 d = target - cur;
    float m = d.magnitude();
    // Returning the target exactly prevents overshoot and lets callers test for arrival. The zero
    // check matters when maxDelta is negative: without it, coincident points would divide by zero.
    if (m <= maxDelta || m == 0.0f) return target;
    // Steps maxDelta along the unit direction: from the origin toward (3, 4, 0) by 2.5, m is 5 and
    // the result is (1.5, 2, 0). A negative maxDelta moves away.
    return cur + d / m * maxDelta;
  }
  /// Unsigned angle in degrees.
  static float Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can put the ratio just past 1 for parallel vectors, where acos would return NaN;
    // the clamp prevents that.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  // The sign tells on which side of the axis the turn lies: forward to right about up has a cross
  // product of (0, 1, 0) and gives +90, the reverse -90. A zero dot product, as for exactly
  // opposite vectors, counts as positive.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float a = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0 ? -a : a;
  }
  // Dividing by the squared length means n need not be unit: (3, 4, 0) onto (2, 0, 0) is n * 6 / 4
  // = (3, 0, 0). A near-zero n gives zero, so ProjectOnPlane then returns v unchanged.
  static Vector3 Project(Vector3 v, Vector3 n) {
    float s = n.sqrMagnitude();
    return s < 1e-15f ? Vector3{} : n * (Dot(v, n) / s);
  }
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 n) { return v - Project(v, n); }
  // Requires a unit n, as nothing here divides by its length. (1, -1, 0) off up has a dot of -1
  // and becomes (1, 1, 0).
  static Vector3 Reflect(Vector3 d, Vector3 n) { return d - n * (2.0f * Dot(d, n)); }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Shorter vectors pass through unchanged; longer ones keep their direction. max should not be
  // negative, since the ratio would then reverse the vector.
  static Vector3 ClampMagnitude(Vector3 v, float max) {
    float m = v.magnitude();
    return m > max && m > 0 ? v * (max / m) : v;
  }
  static Vector3 Min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
  static Vector3 Max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  // Indices are not range checked: anything other than 0 or 1 selects z.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  // Exact comparison by component, with no tolerance; it suits checks against the exact zero that
  // normalized() returns.
  constexpr bool operator==(const Vector3&) const = default;
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace engine
