// Small vector and matrix types for the window layer. The window layer keeps its own so that the
// renderer, mesh generators and audio mixer do not depend on the engine's object model; the bridge
// converts at one place.
//
// World conventions match the engine: left-handed, +Y up, +X right, nose along +Z. View space is the
// same (camera looks along +Z); the projection maps it to OpenGL clip space. Matrices are column-major
// (m[col * 4 + row]) so they upload to GL without transposing. Triangles are clockwise seen from the
// front, which makes cross(b - a, c - a) the outward normal in this left-handed world.
#pragma once

#include <cmath>

namespace engine::window {

struct Vec2 {
  float x = 0, y = 0;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
};

inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec3 v) { return std::sqrt(Dot(v, v)); }
inline Vec3 Normalize(Vec3 v) {
  float len = Length(v);
  return len > 1e-5f ? v / len : Vec3{};
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Vec3 Mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
};
inline Color Scale(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }
inline Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Unit quaternion (x, y, z, w), the same layout as the engine's rotation.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
};
Vec3 Rotate(Quat q, Vec3 v);

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }

  static Mat4 Identity() { return {}; }
  static Mat4 Translation(Vec3 t);
  static Mat4 Scaling(Vec3 s);
  static Mat4 FromQuat(Quat q);
  // Translation × rotation × scale: a scene object's local-to-world matrix.
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  // Left-handed perspective onto GL clip space (depth -1 at zNear, +1 at zFar); fovY in degrees.
  static Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  // World-to-view for a camera at eye looking at target (left-handed, +Z forward).
  static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up);
  // World-to-view from a camera's world position and rotation (its inverse rigid transform).
  static Mat4 View(Vec3 position, Quat rotation);

  Vec3 TransformPoint(Vec3 p) const;   // w = 1, with the perspective divide
  Vec3 TransformVector(Vec3 v) const;  // w = 0
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Mat4 Inverse(const Mat4& a);  // general 4x4 inverse; identity when singular

}  // namespace engine::window
