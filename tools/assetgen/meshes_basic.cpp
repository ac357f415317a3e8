// Projectiles and primitives. Primitives are white so that an instance's tint gives their colour.
#include "meshes.h"

namespace assetgen::meshes {

namespace {
const Color kWhite{1, 1, 1, 1};
}

MeshData Bullet() {
  // A stretched octahedron: reads as a streak from behind and from the side.
  MeshBuilder b;
  const Color hot{1.0f, 0.85f, 0.35f, 1};
  Vec3 tip{0, 0, 0.7f}, tail{0, 0, -0.5f};
  Vec3 ring[4] = {{0.07f, 0, 0}, {0, 0.07f, 0}, {-0.07f, 0, 0}, {0, -0.07f, 0}};
  for (int i = 0; i < 4; ++i) {
    b.Tri(ring[i], ring[(i + 1) % 4], tip, {}, hot);
    b.Tri(ring[i], ring[(i + 1) % 4], tail, {}, hot);
  }
  return b.Take();
}

MeshData Missile() {
  MeshBuilder b;
  const Color body{0.88f, 0.88f, 0.85f, 1}, nose{0.35f, 0.35f, 0.38f, 1}, fin{0.55f, 0.56f, 0.55f, 1};
  const Color band{0.80f, 0.62f, 0.15f, 1}, nozzle{0.15f, 0.15f, 0.15f, 1};
  b.Cylinder({0, 0, -1.45f}, {0, 0, 0.9f}, 0.12f, 0.12f, 8, body);
  b.Cylinder({0, 0, 0.9f}, {0, 0, 1.05f}, 0.121f, 0.121f, 8, band);
  b.Cone({0, 0, 1.05f}, {0, 0, 1.55f}, 0.121f, 8, nose);
  b.Cylinder({0, 0, -1.45f}, {0, 0, -1.52f}, 0.09f, 0.07f, 8, nozzle);
  for (int i = 0; i < 4; ++i) {
    // Fins in a cross; Rotate by quarter turns about Z through a small table.
    const Vec3 dir[4] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    const Vec3 side[4] = {{0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    Vec3 d = dir[i];
    Vec3 tail[4] = {d * 0.1f + Vec3{0, 0, -0.9f}, d * 0.38f + Vec3{0, 0, -1.3f}, d * 0.38f + Vec3{0, 0, -1.45f},
                    d * 0.1f + Vec3{0, 0, -1.45f}};
    b.Plate(tail, side[i], 0.03f, fin);
    Vec3 canard[4] = {d * 0.1f + Vec3{0, 0, 0.75f}, d * 0.24f + Vec3{0, 0, 0.6f}, d * 0.24f + Vec3{0, 0, 0.5f},
                      d * 0.1f + Vec3{0, 0, 0.5f}};
    b.Plate(canard, side[i], 0.02f, fin);
  }
  return b.Take();
}

MeshData Shell() {
  MeshBuilder b;
  const Color brass{0.80f, 0.62f, 0.28f, 1}, copper{0.62f, 0.36f, 0.20f, 1};
  b.Cylinder({0, 0, -0.2f}, {0, 0, 0.08f}, 0.06f, 0.06f, 8, brass);
  b.Cylinder({0, 0, 0.08f}, {0, 0, 0.12f}, 0.062f, 0.062f, 8, copper);  // driving band
  b.Cylinder({0, 0, 0.12f}, {0, 0, 0.2f}, 0.06f, 0.04f, 8, copper);
  b.Cone({0, 0, 0.2f}, {0, 0, 0.28f}, 0.04f, 8, copper);
  return b.Take();
}

MeshData Cube() {
  MeshBuilder b;
  b.Box({0, 0, 0}, {1, 1, 1}, kWhite);
  return b.Take();
}

MeshData Sphere() {
  MeshBuilder b;
  b.SmoothSphere({0, 0, 0}, 0.5f, 24, 16, kWhite);
  return b.Take();
}

MeshData Cylinder() {
  MeshBuilder b;
  b.SmoothCylinder({0, 0, 0}, 0.5f, 2.0f, 20, kWhite);
  return b.Take();
}

MeshData Plane() {
  // Subdivided so that per-vertex work (fog, point lights on phones' simpler paths) has samples.
  MeshBuilder b;
  constexpr int n = 10;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      float x0 = -5.0f + i, z0 = -5.0f + j;
      Vec3 quad[4] = {{x0, 0, z0}, {x0 + 1, 0, z0}, {x0 + 1, 0, z0 + 1}, {x0, 0, z0 + 1}};
      b.Polygon(quad, {x0 + 0.5f, -1, z0 + 0.5f}, kWhite);
    }
  return b.Take();
}

}  // namespace assetgen::meshes
