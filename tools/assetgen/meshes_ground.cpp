// Ground vehicles, emplacements and scenery. All stand on their origin (lowest point at y = 0, the
// rock sinks a little into the ground so it never floats on uneven terrain).
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "meshes.h"

namespace assetgen::meshes {

namespace {

void AddTurretBase(MeshBuilder& b) {
  const Color concrete{0.55f, 0.54f, 0.50f, 1}, sand{0.62f, 0.57f, 0.44f, 1};
  b.Cylinder({0, 0, 0}, {0, 0.6f, 0}, 2.4f, 2.1f, 8, sand);  // sandbag ring
  b.Cylinder({0, 0.6f, 0}, {0, 1.0f, 0}, 1.5f, 1.3f, 8, concrete);
}

void AddTurretGun(MeshBuilder& b) {
  const Color head{0.42f, 0.45f, 0.36f, 1}, metal{0.22f, 0.23f, 0.22f, 1};
  b.TaperedBox({0, 1.6f, -0.1f}, {2.0f, 1.2f, 2.2f}, 0.2f, 0.3f, head);
  for (float x : {-0.45f, 0.45f}) {
    b.Cylinder({x, 1.75f, 0.8f}, {x, 1.75f, 4.0f}, 0.11f, 0.09f, 6, metal);
    b.Cylinder({x, 1.75f, 3.7f}, {x, 1.75f, 4.2f}, 0.16f, 0.16f, 6, metal);  // flash hider
  }
  b.Box({0, 2.35f, -0.5f}, {0.5f, 0.3f, 0.5f}, metal);  // sight
}
}  // namespace

MeshData Tank() {
  MeshBuilder b;
  const Color olive{0.36f, 0.42f, 0.24f, 1}, dark{0.28f, 0.33f, 0.19f, 1};
  const Color track{0.16f, 0.16f, 0.15f, 1}, wheel{0.24f, 0.25f, 0.22f, 1};
  for (float x : {-1.45f, 1.45f}) {
    b.TaperedBox({x, 0.45f, 0}, {0.72f, 0.9f, 6.8f}, 0, -0.06f, track);
    float side = x > 0 ? 1.0f : -1.0f;
    for (int i = 0; i < 6; ++i) {
      float z = -2.6f + i * 1.04f;
      b.Cylinder({x + side * 0.36f, 0.42f, z}, {x + side * 0.40f, 0.42f, z}, 0.38f, 0.38f, 8, wheel);
    }
    b.Box({x, 0.98f, 0}, {0.85f, 0.08f, 6.9f}, dark);  // track guard
  }
  b.TaperedBox({0, 1.15f, 0.05f}, {2.3f, 0.7f, 6.3f}, 0.05f, 0.14f, olive);
  b.TaperedBox({0, 1.85f, -0.35f}, {2.1f, 0.7f, 2.8f}, 0.22f, 0.28f, dark);
  b.Cylinder({0, 1.9f, 0.9f}, {0, 1.9f, 4.6f}, 0.12f, 0.11f, 8, dark);
  b.Cylinder({0, 1.9f, 4.3f}, {0, 1.9f, 4.75f}, 0.18f, 0.18f, 8, track);  // muzzle brake
  b.Cylinder({0.5f, 2.2f, -0.9f}, {0.5f, 2.36f, -0.9f}, 0.32f, 0.28f, 8, olive);  // hatch
  return b.Take();
}

MeshData Turret() {
  MeshBuilder b;
  AddTurretBase(b);
  AddTurretGun(b);
  return b.Take();
}

MeshData TurretBase() {
  MeshBuilder b;
  AddTurretBase(b);
  return b.Take();
}

MeshData TurretGun() {
  MeshBuilder b;
  AddTurretGun(b);
  return b.Take();
}

MeshData Runway() {
  // A unit box like the cube (x, z in [-0.5, 0.5], top at y = 0.5), so that a box collider of size
  // 1 matches it under any scale; scenes scale it to the strip's width, thickness and length.
  // Markings are fractions of width and length, painted as cells of a fine grid; runs of one
  // colour along a row merge into one quad, so the mesh stays small while lines stay crisp.
  constexpr int kCols = 120, kRows = 400;
  constexpr float kTop = 0.5f;
  const Color asphalt{0.23f, 0.23f, 0.25f, 1}, paint{0.90f, 0.90f, 0.86f, 1}, skirt{0.30f, 0.29f, 0.27f, 1};
  auto painted = [](float u, float v) {
    float au = std::fabs(u), fromEnd = 0.5f - std::fabs(v);
    if (au > 0.44f && au < 0.47f) return true;                                          // edge lines
    if (fromEnd > 0.008f && fromEnd < 0.04f && au < 0.4f) return std::fmod(au, 0.1f) < 0.05f;  // thresholds
    if (((fromEnd > 0.10f && fromEnd < 0.125f) || (fromEnd > 0.18f && fromEnd < 0.205f)) && au > 0.13f && au < 0.27f)
      return true;                                                                       // touchdown zone
    if (fromEnd > 0.06f && au < 0.012f) return std::fmod(fromEnd, 0.05f) < 0.025f;     // centre dashes
    return false;
  };
  MeshBuilder b;
  const float du = 1.0f / kCols, dv = 1.0f / kRows;
  for (int r = 0; r < kRows; ++r) {
    float v0 = -0.5f + r * dv, v1 = v0 + dv, vc = v0 + 0.5f * dv;
    int start = 0;
    bool runPaint = painted(-0.5f + 0.5f * du, vc);
    for (int c = 1; c <= kCols; ++c) {
      bool p = c < kCols && painted(-0.5f + (c + 0.5f) * du, vc);
      if (c == kCols || p != runPaint) {
        float u0 = -0.5f + start * du, u1 = -0.5f + c * du;
        Vec3 quad[4] = {{u0, kTop, v0}, {u1, kTop, v0}, {u1, kTop, v1}, {u0, kTop, v1}};
        b.Polygon(quad, {(u0 + u1) * 0.5f, 0, (v0 + v1) * 0.5f}, runPaint ? paint : asphalt);
        start = c;
        runPaint = p;
      }
    }
  }
  // The slab's sides, so its edge reads from a low approach and hides small terrain gaps.
  const Vec3 c[4] = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
  for (int i = 0; i < 4; ++i) {
    Vec3 a = c[i], d = c[(i + 1) % 4];
    Vec3 quad[4] = {a + Vec3{0, kTop, 0}, d + Vec3{0, kTop, 0}, d + Vec3{0, -0.5f, 0}, a + Vec3{0, -0.5f, 0}};
    b.Polygon(quad, {0, 0, 0}, skirt);
  }
  return b.Take();
}

MeshData Wreck() {
  MeshBuilder b;
  const Color soot{0.10f, 0.10f, 0.10f, 1}, burnt{0.22f, 0.19f, 0.17f, 1}, rust{0.36f, 0.20f, 0.12f, 1};
  // A broken fuselage lying tilted on the ground, a torn wing and scattered pieces.
  b.SetTransform(Mat4::TRS({0, 0.55f, 0}, {0.0f, 0.17f, 0.06f, 0.983f}, {1, 1, 1}));
  using S = MeshBuilder::Section;
  const S body[] = {{-3.5f, 0.55f, 0.5f, 0}, {-1.0f, 0.75f, 0.65f, 0.05f}, {1.8f, 0.7f, 0.55f, -0.05f},
                    {3.0f, 0.45f, 0.3f, -0.15f}};
  b.Loft(body, 7, burnt, soot);
  b.ResetTransform();
  Vec3 wing[4] = {{0.6f, 0.15f, 0.5f}, {3.8f, 0.05f, -1.0f}, {3.4f, 0.25f, -2.2f}, {0.5f, 0.35f, -1.8f}};
  b.Plate(wing, {0.1f, 1, 0}, 0.12f, rust);
  for (int i = 0; i < 7; ++i) {
    float a = i * 2.4f, r = 2.2f + 2.0f * HashNoise(11, i);
    float s = 0.3f + 0.5f * HashNoise(12, i);
    b.Box({std::cos(a) * r, s * 0.3f, std::sin(a) * r + 0.5f}, {s, s * 0.6f, s * 1.3f}, i % 2 ? soot : burnt);
  }
  MeshData m = b.Take();
  StandOnGround(m);
  return m;
}

MeshData Crate() {
  MeshBuilder b;
  const Color wood{0.58f, 0.42f, 0.22f, 1}, frame{0.42f, 0.29f, 0.14f, 1};
  constexpr float s = 1.2f, t = 0.14f, out = 0.03f;
  b.Box({0, s / 2, 0}, {s, s, s}, wood);
  // Twelve edge boards standing slightly proud of the faces, so they never fight the faces for depth.
  const float e = s / 2 + out - t / 2;
  for (float u : {-e, e})
    for (float v : {-e, e}) {
      b.Box({u, s / 2, v}, {t, s + 2 * out, t}, frame);
      b.Box({u, s / 2 + v, 0}, {t, t, s + 2 * out}, frame);
      b.Box({0, s / 2 + u, v}, {s + 2 * out, t, t}, frame);
    }
  MeshData m = b.Take();
  StandOnGround(m);  // the boards stand proud below too
  return m;
}

MeshData Tree() {
  MeshBuilder b;
  const Color bark{0.36f, 0.25f, 0.15f, 1};
  const Color leaves[3] = {{0.16f, 0.36f, 0.16f, 1}, {0.19f, 0.42f, 0.18f, 1}, {0.23f, 0.48f, 0.20f, 1}};
  b.Cylinder({0, 0, 0}, {0, 1.6f, 0}, 0.28f, 0.2f, 6, bark);
  const float baseY[3] = {1.2f, 2.5f, 3.7f}, radius[3] = {2.1f, 1.6f, 1.1f}, apexY[3] = {4.0f, 5.2f, 6.3f};
  for (int i = 0; i < 3; ++i) b.Cone({0, baseY[i], 0}, {0, apexY[i], 0}, radius[i], 7, leaves[i]);
  return b.Take();
}

MeshData Rock() {
  // An icosahedron subdivided once, each corner pushed in or out by a fixed hash, flattened a bit.
  const float p = (1 + std::sqrt(5.0f)) / 2;
  std::vector<Vec3> v = {{-1, p, 0}, {1, p, 0}, {-1, -p, 0}, {1, -p, 0}, {0, -1, p}, {0, 1, p},
                         {0, -1, -p}, {0, 1, -p}, {p, 0, -1}, {p, 0, 1}, {-p, 0, -1}, {-p, 0, 1}};
  for (Vec3& x : v) x = Normalize(x);
  std::vector<std::array<int, 3>> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                       {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                       {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                       {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  std::map<std::pair<int, int>, int> midCache;
  auto mid = [&](int a, int b) {
    auto key = std::minmax(a, b);
    auto it = midCache.find(key);
    if (it != midCache.end()) return it->second;
    v.push_back(Normalize(v[a] + v[b]));
    return midCache[key] = static_cast<int>(v.size() - 1);
  };
  std::vector<std::array<int, 3>> f2;
  for (auto [a, b, c] : f) {
    int ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
    f2.insert(f2.end(), {{a, ab, ca}, {b, bc, ab}, {c, ca, bc}, {ab, bc, ca}});
  }
  for (size_t i = 0; i < v.size(); ++i) {
    float k = 0.8f + 0.35f * HashNoise(7, static_cast<uint32_t>(i));
    v[i] = Vec3{v[i].x * 1.3f, v[i].y * 0.75f + 0.55f, v[i].z * 1.1f} * k;
  }
  MeshBuilder b;
  const Color stone{0.47f, 0.45f, 0.42f, 1}, moss{0.36f, 0.40f, 0.30f, 1};
  Vec3 centre{0, 0.45f, 0};
  int n = 0;
  for (auto [a, bb, c] : f2) {
    float up = Normalize(Cross(v[bb] - v[a], v[c] - v[a])).y;
    Color col = Mix(stone, moss, std::fabs(up) > 0.8f ? 0.6f : 0.1f * HashNoise(8, n++));
    b.Tri(v[a], v[bb], v[c], centre, col);
  }
  return b.Take();
}

}  // namespace assetgen::meshes
