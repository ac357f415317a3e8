// Conversions between the engine's math types and the window layer's (same layouts and
// conventions; the window layer keeps its own so its renderer stays independent of the engine).
#pragma once

#include <cstring>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/gfx/gfx_math.h"

namespace engine::window {

inline Vec3 ToVec3(engine::Vector3 v) { return {v.x, v.y, v.z}; }
inline Quat ToQuat(engine::Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Color ToColor(engine::Color c) { return {c.r, c.g, c.b, c.a}; }
inline Mat4 ToMat4(const engine::Matrix4x4& m) {
  // Both are column-major: engine m[col][row], window m[col * 4 + row].
  Mat4 r;
  std::memcpy(r.m, m.m, sizeof r.m);
  return r;
}

}  // namespace engine::window
