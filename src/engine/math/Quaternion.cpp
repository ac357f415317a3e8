/*
 * Creates, blends and decomposes rotations, and also holds Vector3::Slerp because that needs a
 * quaternion to turn its direction. Constructors from angles go through AngleAxis, while
 * LookRotation builds three axes and converts them with fromMatrix. Blending treats q and -q as
 * the same rotation and flips one operand when needed to take the shorter arc. RotateTowards
 * combines Angle with Slerp, which in turn hands nearly equal inputs to Lerp. Degenerate input
 * tends to fall back to the identity or to a simpler blend.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {

namespace {
// fmod keeps the sign of its input, so negatives need one more turn: -370 gives -10, then 350.
float wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;  // fmod of a tiny negative can round up to 360
  return r;
}

// Arguments are matrix entries by row and column. Each branch takes the square root for a
// component known to be large enough, then divides by s, which is four times that component, so
// the divisor stays away from zero. A half turn about X has diagonal 1, -1, -1: the trace is -1,
// the second branch gets s = 4, and the result is (1, 0, 0, 0).
Quaternion fromMatrix(float m00, float m01, float m02, float m10, float m11, float m12, float m20,
                      float m21, float m22) {
  Quaternion q;
  float trace = m00 + m11 + m22;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Quaternion::Normalize(q);
}
}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  const Quaternion qx = AngleAxis(xDeg, Vector3::right());
  const Quaternion qy = AngleAxis(yDeg, Vector3::up());
  const Quaternion qz = AngleAxis(zDeg, Vector3::forward());
  // The rightmost factor acts first, so this order must match the matrix terms that eulerAngles
  // reads back.
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  Vector3 n = axis.normalized();
  // normalized() returns exactly zero for an axis too short to have a direction, which makes the
  // exact comparison reliable.
  if (n == Vector3::zero()) return identity();
  // Quaternions store half the angle: 90 degrees about Y gives (0, 0.7071, 0, 0.7071).
  float half = deg * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f == Vector3::zero()) return identity();
  // In this left-handed frame up x forward is right; swapping the operands would mirror the basis.
  Vector3 r = Vector3::Cross(up, f);
  if (r.sqrMagnitude() < 1e-12f) {
    // Looking along the up hint: any right axis perpendicular to the forward will do.
    r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::forward(), f);
    if (r.sqrMagnitude() < 1e-12f) r = Vector3::Cross(Vector3::right(), f);
  }
  r = r.normalized();
  // Recomputed because the hint need not be perpendicular to f: with f = (0, 0.6, 0.8) and the
  // default up, r is (1, 0, 0) and u becomes (0, 0.8, -0.6).
  Vector3 u = Vector3::Cross(f, r);
  // Columns are the rotated axes: right, up, forward.
  return fromMatrix(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (a == Vector3::zero() || b == Vector3::zero()) return identity();
  float d = Vector3::Dot(a, b);
  if (d > 0.999999f) return identity();
  // For opposite vectors the cross product and 1 + d both vanish, so a half turn about some axis
  // perpendicular to a is used; up replaces right when a lies along X.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product scales with sin(angle) and w with 1 + cos(angle), which after normalising
  // are the half-angle sine and cosine. Right to up gives (0, 0, 1, 1), a 90 degree turn about Z.
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value makes q and -q equal, and the cap keeps rounding from pushing acos out of
  // its domain. Turns below roughly 0.16 degrees are reported as 0.
  float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(Quaternion q) {
  float m = std::sqrt(Dot(q, q));
  if (m < 1e-12f) return identity();
  return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float d = Dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Close inputs make sin(theta) tiny, so Lerp takes over. Past this line theta lies between about
  // 0.03 and pi / 2, and the division by s is well conditioned.
  if (d > 0.9995f) return Lerp(a, b, t);
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  // Also prevents dividing by zero below, and snaps to the target once Angle rounds to 0.
  if (angle == 0.0f) return to;
  // 30 degrees out of a 90 degree gap gives t = 1/3. A negative maxDegrees is clamped to t = 0 by
  // Slerp, so it does not turn away.
  return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
  // Rotation matrix of (x, y, z, w); the Euler order is Ry * Rx * Rz.
  const float m02 = 2 * (x * z + w * y), m12 = 2 * (y * z - w * x), m22 = 1 - 2 * (x * x + y * y);
  const float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z);
  const float m00 = 1 - 2 * (y * y + z * z), m20 = 2 * (x * z - w * y);
  // For this order m12 is -sin(x); clamping guards asin against rounding. asin yields -90 to 90
  // degrees, so other inputs return as an equivalent triple: Euler(100, 0, 0) reads back as (80,
  // 180, 180).
  float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx), ey, ez;
  if (std::fabs(sx) < 0.9999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: fold the bank into the heading.
    ey = std::atan2(-m20, m00);
    ez = 0.0f;
  }
  return {wrap360(ex * Mathf::Rad2Deg), wrap360(ey * Mathf::Rad2Deg), wrap360(ez * Mathf::Rad2Deg)};
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = Mathf::Clamp01(t);
  float la = a.magnitude(), lb = b.magnitude();
  // A vector this short has no dependable direction to turn, so the components are blended
  // instead.
  if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
  Vector3 na = a / la, nb = b / lb;
  float d = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
  float len = la + (lb - la) * t;
  if (d > 0.9995f) return Lerp(na, nb, t).normalized() * len;
  float theta = std::acos(d);
  Vector3 axis = Cross(na, nb);
  if (axis.sqrMagnitude() < 1e-12f) {
    // Opposite directions: any perpendicular axis is a great arc.
    axis = Cross(na, Vector3::up());
    if (axis.sqrMagnitude() < 1e-12f) axis = Cross(na, Vector3::right());
  }
  // Turns a's direction by the fraction t of the full angle, then applies the blended length: (2,
  // 0, 0) to (0, 0, 4) at 0.5 turns 45 degrees with length 3, about (2.12, 0, 2.12).
  Quaternion q = Quaternion::AngleAxis(theta * t * Mathf::Rad2Deg, axis);
  return (q * na) * len;
}

}  // namespace engine
