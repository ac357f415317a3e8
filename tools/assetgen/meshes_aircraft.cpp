// The four aircraft. Each is built for its right half and mirrored, so silhouettes stay symmetric;
// what tells them apart from the chase camera is the planform (trapezoid, twin-tail, delta with
// canards, small delta) and the colour.
#include <cmath>

#include "meshes.h"

namespace assetgen::meshes {

namespace {

using S = MeshBuilder::Section;

const Color kCanopy{0.10f, 0.16f, 0.26f, 1};
const Color kNozzle{0.18f, 0.18f, 0.19f, 1};
const Color kIntake{0.08f, 0.08f, 0.09f, 1};

// Runs `part` for the right side and again mirrored onto the left.
template <class F>
void Mirrored(MeshBuilder& b, F part) {
  part();
  // Negating x mirrors what `part` adds. Parts on the centre line belong outside this helper, or
  // they would be stored twice in the same place.
  b.SetTransform(Mat4::Scaling({-1, 1, 1}));
  part();
  // This returns to the identity, not to an earlier transform, so a transform set before the call
  // is lost.
  b.ResetTransform();
}

void Canopy(MeshBuilder& b, float zFront, float zBack, float y, float halfWidth) {
  // Sections run from back to front because Loft needs increasing z, so zBack must be below
  // zFront. From 1.4 to 4.8 the widest section falls at 1.4 + 0.4 * 3.4 = 2.76. The zero-size ends
  // close to points, set lower than the middle.
  const S sec[] = {{zBack, 0.0f, 0.0f, y - 0.05f},
                   {zBack + 0.4f * (zFront - zBack), halfWidth, halfWidth * 0.9f, y},
                   {zBack + 0.8f * (zFront - zBack), halfWidth * 0.85f, halfWidth * 0.75f, y},
                   {zFront, 0.0f, 0.0f, y - 0.1f}};
  b.Loft(sec, 6, kCanopy);
}

// A fin standing on (x0, y0), leaning outward by `cantDeg`; outline given as (height, z) pairs.
void Fin(MeshBuilder& b, float x0, float y0, float cantDeg, std::initializer_list<Vec2> hz, Color c) {
  float rad = cantDeg * 3.14159265f / 180.0f;
  std::vector<Vec3> pts;
  // Here p.x is the height along the fin and p.y is z. At 22 degrees, a height of 3.1 from (1.0,
  // 0.45) ends near x = 2.16, y = 3.32. A positive cant leans towards +x, which is outward on the
  // right side.
  for (Vec2 p : hz) pts.push_back({x0 + p.x * std::sin(rad), y0 + p.x * std::cos(rad), p.y});
  // This direction is perpendicular to the lean (sin, cos, 0), so the fin keeps its 0.14 thickness
  // at any cant, half on each side.
  b.Plate(pts, {std::cos(rad), -std::sin(rad), 0}, 0.14f, c);
}

// The outline must be convex and in order, as Plate fans it; the thickness is split equally above
// and below.
void Wing(MeshBuilder& b, std::initializer_list<Vec3> outline, float thickness, Color c) {
  std::vector<Vec3> pts(outline);
  b.Plate(pts, {0, 1, 0}, thickness, c);
}

}  // namespace

MeshData JetFalcon() {
  MeshBuilder b;
  const Color top{0.62f, 0.65f, 0.68f, 1}, belly{0.78f, 0.80f, 0.82f, 1}, accent{0.20f, 0.32f, 0.58f, 1};
  const S body[] = {{-7.3f, 0.42f, 0.42f, 0.05f}, {-6.0f, 0.60f, 0.55f, 0.05f}, {-3.0f, 0.80f, 0.70f, 0},
                    {2.0f, 0.75f, 0.75f, 0},      {4.0f, 0.60f, 0.60f, 0},      {6.0f, 0.32f, 0.34f, 0.05f},
                    {7.6f, 0.0f, 0.0f, 0.1f}};
  b.Loft(body, 8, top, belly);
  Canopy(b, 4.8f, 1.4f, 0.62f, 0.38f);
  // The box's top, at y = -0.505, lies inside the body, whose belly is near y = -0.68 here, so no
  // gap shows between them.
  b.TaperedBox({0, -0.78f, 0.6f}, {1.1f, 0.55f, 3.2f}, 0.1f, 0, kIntake);
  // The nozzle starts at z = -7.2, 0.1 inside the body's end at -7.3, so the two overlap.
  b.Cylinder({0, 0.02f, -7.2f}, {0, 0.02f, -7.9f}, 0.44f, 0.38f, 8, kNozzle);
  Fin(b, 0, 0.55f, 0, {{0, -4.0f}, {2.7f, -6.5f}, {2.7f, -7.3f}, {0, -7.4f}}, top);
  Mirrored(b, [&] {
    // The root at x = 0.6 is buried in the body, whose flat sides are about 0.70 out at both ends
    // of the root.
    Wing(b, {{0.6f, 0, 1.6f}, {4.9f, 0, -2.1f}, {4.9f, 0, -3.0f}, {0.6f, 0, -3.7f}}, 0.16f, top);
    Wing(b, {{0.6f, -0.05f, -5.2f}, {2.9f, -0.05f, -6.8f}, {2.9f, -0.05f, -7.4f}, {0.6f, -0.05f, -7.3f}}, 0.12f, accent);
    // The rail overlaps the wing tip at x = 4.9, as its inner side reaches about 4.89.
    b.Cylinder({4.95f, 0, -2.9f}, {4.95f, 0, 0.2f}, 0.07f, 0.07f, 6, belly);  // wing-tip rail missile
  });
  return b.Take();
}

MeshData JetViper() {
  MeshBuilder b;
  const Color top{0.30f, 0.36f, 0.33f, 1}, belly{0.52f, 0.56f, 0.54f, 1}, accent{0.22f, 0.26f, 0.24f, 1};
  const S body[] = {{-8.3f, 1.00f, 0.45f, 0},   {-7.5f, 1.15f, 0.52f, 0}, {-4.0f, 1.40f, 0.62f, 0},
                    {3.0f, 1.25f, 0.70f, 0},    {5.0f, 0.70f, 0.60f, 0.1f}, {7.0f, 0.40f, 0.36f, 0.05f},
                    {8.6f, 0.0f, 0.0f, 0.05f}};
  b.Loft(body, 8, top, belly);
  Canopy(b, 6.0f, 2.8f, 0.62f, 0.40f);
  Mirrored(b, [&] {
    b.Box({1.05f, -0.35f, 2.8f}, {0.75f, 0.75f, 2.4f}, kIntake);  // shoulder intake
    // Being off the centre line, this one nozzle becomes a pair when mirrored, with 0.62 - 0.42 =
    // 0.20 from each to the centre.
    b.Cylinder({0.62f, 0, -8.0f}, {0.62f, 0, -8.9f}, 0.42f, 0.36f, 8, kNozzle);
    Wing(b, {{1.2f, 0, 2.4f}, {6.1f, 0, -2.6f}, {6.1f, 0, -3.9f}, {1.2f, 0, -4.9f}}, 0.18f, top);
    Wing(b, {{1.3f, -0.05f, -6.4f}, {4.1f, -0.05f, -8.0f}, {4.1f, -0.05f, -8.8f}, {1.3f, -0.05f, -8.6f}}, 0.12f, accent);
    Fin(b, 1.0f, 0.45f, 22, {{0, -4.6f}, {3.1f, -7.0f}, {3.1f, -7.9f}, {0, -8.1f}}, accent);
  });
  return b.Take();
}

MeshData JetRaptor() {
  MeshBuilder b;
  const Color top{0.72f, 0.66f, 0.52f, 1}, belly{0.84f, 0.80f, 0.70f, 1}, accent{0.45f, 0.20f, 0.16f, 1};
  const S body[] = {{-7.8f, 0.60f, 0.50f, 0}, {-7.0f, 0.70f, 0.60f, 0},   {-2.0f, 0.80f, 0.75f, 0},
                    {3.5f, 0.65f, 0.70f, 0},  {6.0f, 0.35f, 0.40f, 0.0f}, {8.2f, 0.0f, 0.0f, -0.05f}};
  b.Loft(body, 8, top, belly);
  Canopy(b, 5.6f, 2.6f, 0.66f, 0.36f);
  b.TaperedBox({0, -0.85f, 0.4f}, {1.3f, 0.6f, 3.0f}, 0.2f, 0, kIntake);  // chin intake
  b.Cylinder({0, 0, -7.6f}, {0, 0, -8.3f}, 0.50f, 0.44f, 8, kNozzle);
  Fin(b, 0, 0.65f, 0, {{0, -3.4f}, {3.5f, -6.8f}, {3.5f, -7.5f}, {0, -7.7f}}, top);
  Mirrored(b, [&] {
    // The chord shrinks from 8.3 at the root to 0.8 at the tip, which gives the delta shape.
    Wing(b, {{0.7f, 0, 1.2f}, {5.0f, 0, -5.8f}, {5.0f, 0, -6.6f}, {0.7f, 0, -7.1f}}, 0.16f, top);
    Wing(b, {{0.6f, 0.15f, 4.7f}, {2.1f, 0.15f, 3.6f}, {2.1f, 0.15f, 3.2f}, {0.6f, 0.15f, 3.3f}}, 0.10f, accent);
  });
  return b.Take();
}

MeshData EnemyJet() {
  MeshBuilder b;
  const Color top{0.58f, 0.24f, 0.19f, 1}, belly{0.70f, 0.66f, 0.60f, 1}, star{0.85f, 0.75f, 0.20f, 1};
  // The front section has a real size, unlike the other jets' pointed noses, so Loft caps it in
  // the belly colour. The cone below stands on that cap and, at radius 0.3 against 0.48, leaves a
  // flat rim.
  const S body[] = {{-6.8f, 0.55f, 0.55f, 0}, {-5.5f, 0.68f, 0.68f, 0}, {1.0f, 0.72f, 0.72f, 0},
                    {5.0f, 0.62f, 0.62f, 0},  {6.9f, 0.48f, 0.48f, 0}};
  b.Loft(body, 8, top, belly);
  b.Cone({0, 0, 6.9f}, {0, 0, 7.4f}, 0.3f, 8, kIntake);  // intake shock cone
  Canopy(b, 4.6f, 2.2f, 0.62f, 0.32f);
  // A spine from the canopy to the fin, the MiG-style hump.
  b.TaperedBox({0, 0.7f, -1.5f}, {0.35f, 0.3f, 4.0f}, 0.3f, 0, top);
  b.Cylinder({0, 0, -6.7f}, {0, 0, -7.2f}, 0.5f, 0.46f, 8, kNozzle);
  Fin(b, 0, 0.6f, 0, {{0, -2.8f}, {3.0f, -6.2f}, {3.0f, -6.9f}, {0, -7.0f}}, top);
  Mirrored(b, [&] {
    Wing(b, {{0.65f, -0.1f, 0.6f}, {3.8f, -0.1f, -3.6f}, {3.8f, -0.1f, -4.1f}, {0.65f, -0.1f, -4.4f}}, 0.14f, top);
    Wing(b, {{0.6f, 0, -5.0f}, {2.3f, 0, -6.3f}, {2.3f, 0, -6.8f}, {0.6f, 0, -6.8f}}, 0.10f, top);
    // The wing's top is at -0.1 + 0.07 = -0.03 and the marking spans y = -0.025 to -0.005, so no
    // faces share a plane and flicker. Moving or thickening the wing means moving this too.
    b.Box({2.2f, -0.015f, -1.9f}, {0.6f, 0.02f, 0.6f}, star);  // wing marking, proud of the skin
  });
  return b.Take();
}

}  // namespace assetgen::meshes
