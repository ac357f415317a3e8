#pragma once
#include "engine/math/Quaternion.h"

namespace engine {

/// Column-major 4x4 matrix (m[col][row]), as GL expects.
struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  static Matrix4x4 Translate(Vector3 t) { return TRS(t, Quaternion::identity(), Vector3::one()); }
  static Matrix4x4 Scale(Vector3 s) { return TRS({}, Quaternion::identity(), s); }
  /// Perspective projection for a left-handed view space looking along +Z into GL clip space (depth
  /// -1 at nearZ, +1 at farZ).
  static Matrix4x4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
  /// World to view for a camera at eye looking at target, +Y of the view leaning toward up.
  static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up);
  /// World to view for a camera at position with the given rotation: the inverse of its rigid
  /// transform, without a general inverse.
  static Matrix4x4 View(Vector3 position, Quaternion rotation);

  float& at(int row, int col) { return m[col][row]; }
  float at(int row, int col) const { return m[col][row]; }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const;          ///< with the perspective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;       ///< affine part only
  Vector3 MultiplyVector(Vector3 v) const;
  /// Full inverse; identity for a singular matrix.
  Matrix4x4 inverse() const;
};

}  // namespace engine
