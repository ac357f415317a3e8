/*
 * Builds transform, projection and view matrices and applies them to column vectors, so in A * B
 * the right-hand matrix acts first. The builders overwrite entries of a default matrix, which
 * starts as identity, and rely on the rest staying so. LookAt and View both reduce a camera to
 * three axes for ViewFromAxes. Perspective puts view depth in w, which MultiplyPoint divides by.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

// Each rotation column is multiplied by one scale component, so a point is scaled, then rotated,
// then moved. The formulas need a unit q. A 90 degree turn about Y has y = w = 0.7071, so at(2, 0)
// is -1 times s.x: +X goes to -Z.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  Matrix4x4 r;
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  r.at(0, 0) = (1 - 2 * (y * y + z * z)) * s.x;
  r.at(1, 0) = (2 * (x * y + w * z)) * s.x;
  r.at(2, 0) = (2 * (x * z - w * y)) * s.x;
  r.at(0, 1) = (2 * (x * y - w * z)) * s.y;
  r.at(1, 1) = (1 - 2 * (x * x + z * z)) * s.y;
  r.at(2, 1) = (2 * (y * z + w * x)) * s.y;
  r.at(0, 2) = (2 * (x * z + w * y)) * s.z;
  r.at(1, 2) = (2 * (y * z - w * x)) * s.z;
  r.at(2, 2) = (1 - 2 * (x * x + y * y)) * s.z;
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float n, float f) {
  Matrix4x4 r;
  // Dividing by 360 gives half the angle in radians: 90 degrees becomes tan(45) = 1, so t = 1.
  float t = 1.0f / std::tan(fovYDeg * Mathf::PI / 360.0f);
  r.at(0, 0) = t / aspect;
  r.at(1, 1) = t;
  // With n = 1 and f = 3 the two depth terms are 2 and -3: z = 1 gives (2 - 3) / 1 = -1 and z = 3
  // gives (6 - 3) / 3 = 1. n and f must differ.
  r.at(2, 2) = (f + n) / (f - n);
  r.at(2, 3) = -2.0f * f * n / (f - n);
  r.at(3, 2) = 1.0f;
  // Clears identity's 1, which would otherwise add to the depth in w.
  r.at(3, 3) = 0.0f;
  return r;
}

namespace {
// World-to-view from a camera's right, up and forward axes (the rows: the transposed rotation) and
// its position, seen along them.
Matrix4x4 ViewFromAxes(const Vector3 (&axes)[3], Vector3 position) {
  Matrix4x4 m;
  for (int i = 0; i < 3; ++i) {
    m.at(i, 0) = axes[i].x;
    m.at(i, 1) = axes[i].y;
    m.at(i, 2) = axes[i].z;
    // Moves the camera to the origin: at z = 5 facing +Z the forward row's entry is -5, so a point
    // at z = 8 gets depth 3.
    m.at(i, 3) = -Vector3::Dot(axes[i], position);
  }
  return m;
}
}  // namespace

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
  Vector3 f = (target - eye).normalized();
  // Left-handed: right = up x forward.
  Vector3 r = Vector3::Cross(up, f).normalized();
  // A unit r has length 1, so under 0.5 means up and f were parallel. With both on +Y, r becomes
  // -X and the view's up +Z.
  if (r.magnitude() < 0.5f) r = Vector3::Cross(Vector3::forward(), f).normalized();  // looking straight up or down
  Vector3 u = Vector3::Cross(f, r);
  return ViewFromAxes({r, u, f}, eye);
}

Matrix4x4 Matrix4x4::View(Vector3 position, Quaternion q) {
  return ViewFromAxes({q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()}, position);
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(i, k) * o.at(k, j);
      r.at(i, j) = s;
    }
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
  float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
  float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
  float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  // Under Perspective w is 0 for a point level with the camera; the tiny divisor avoids 0 / 0. A
  // negative w, behind the camera, still divides and flips the signs.
  if (w == 0.0f) w = 1e-20f;
  return {x / w, y / w, z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Skips the translation column, as a direction has no position; scale still changes its length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::inverse() const {
  // Cofactor expansion on the flat column-major array.
  const float* a = &m[0][0];
  // Holds the adjugate, laid out like a; dividing by the determinant makes it the inverse.
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  // The limit is absolute: a uniform scale of 1e-11 has a determinant near 1e-33 and also returns
  // identity.
  if (std::fabs(det) < 1e-30f) return r;
  // One reciprocal, then sixteen products: the renderer's normal matrices come from here, and a
  // last-bit change in them moves lit pixels.
  const float k = 1.0f / det;
  float* o = &r.m[0][0];
  for (int i = 0; i < 16; ++i) o[i] = inv[i] * k;
  return r;
}

}  // namespace engine
