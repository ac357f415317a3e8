/*
 * Builds column-major transforms and applies them to points and directions: columns 0 to 2 hold
 * the rotated, scaled axes and column 3 the translation, which only points pick up.
 */
#include "engine/gfx/gfx_math.h"

namespace engine::window {

Mat4 Mat4::Scaling(Vec3 s) {
  Mat4 r;
  r.at(0, 0) = s.x;
  r.at(1, 1) = s.y;
  r.at(2, 2) = s.z;
  return r;
}

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  // The columns are the rotated basis vectors, each scaled.
  Mat4 r;
  const Vec3 cols[3] = {Rotate(q, {1, 0, 0}), Rotate(q, {0, 1, 0}), Rotate(q, {0, 0, 1})};
  for (int c = 0; c < 3; ++c) {
    r.at(0, c) = cols[c].x;
    r.at(1, c) = cols[c].y;
    r.at(2, c) = cols[c].z;
  }
  for (int c = 0; c < 3; ++c) {
    float k = c == 0 ? s.x : c == 1 ? s.y : s.z;
    // Scaling whole columns makes the scale act before the rotation, along the object's own axes.
    for (int row = 0; row < 3; ++row) r.at(row, c) *= k;
  }
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
  float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
  float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
  float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
  float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  // An affine matrix gives w = 1 and skips the divide; a w near zero leaves the point undivided.
  if (std::fabs(w) > 1e-12f && w != 1.0f) return {x / w, y / w, z / w};
  return {x, y, z};
}

Vec3 Mat4::TransformVector(Vec3 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

}  // namespace engine::window
