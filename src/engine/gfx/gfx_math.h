// What is left of the window layer's own math, for the content generators only (meshes, pictures,
// skies, sounds) until they move out of the engine: the vector and colour types are the engine's,
// the helpers and the generators' transform keep their arithmetic so the content stays bit for bit
// what it is. Everything else uses engine/math.
//
// Matrices are column-major (m[col * 4 + row]). Triangles are clockwise seen from the front, which
// makes cross(b - a, c - a) the outward normal in this left-handed world.
#pragma once

#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine::window {

using Vec2 = engine::Vector2;
using Vec3 = engine::Vector3;
using Color = engine::Color;
using Quat = engine::Quaternion;

inline float Dot(Vec3 a, Vec3 b) { return Vec3::Dot(a, b); }
inline Vec3 Cross(Vec3 a, Vec3 b) { return Vec3::Cross(a, b); }
inline float Length(Vec3 v) { return v.magnitude(); }
inline Vec3 Normalize(Vec3 v) { return v.normalized(); }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return Vec3::LerpUnclamped(a, b, t); }
inline Vec3 Mul(Vec3 a, Vec3 b) { return Vec3::Scale(a, b); }
inline Color Scale(Color c, float s) { return c.RGBMultiplied(s); }
inline Color Mix(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); }
inline Vec3 Rotate(Quat q, Vec3 v) { return q * v; }

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }

  static Mat4 Identity() { return {}; }
  static Mat4 Scaling(Vec3 s);
  // Translation x rotation x scale.
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);

  Vec3 TransformPoint(Vec3 p) const;   // w = 1, with the perspective divide
  Vec3 TransformVector(Vec3 v) const;  // w = 0
};

}  // namespace engine::window
