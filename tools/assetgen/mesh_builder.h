// Builds low-poly, flat-shaded meshes from convex pieces. Each face gets its own vertices with the
// face normal, which gives the faceted look. Pieces orient their faces away from a reference point
// (the piece's centre or axis), so the generators never have to get the winding right by hand.
#pragma once

#include <span>

#include "engine/math/HashNoise.h"
#include "mesh_data.h"

namespace assetgen {

class MeshBuilder {
 public:
  // Optional transform applied to every point added from now on (for mirrored or placed parts).
  void SetTransform(const Mat4& m) { transform_ = m; }
  void ResetTransform() { transform_ = Mat4::Identity(); }

  // One flat triangle, turned so that its normal points away from `inside`.
  void Tri(Vec3 a, Vec3 b, Vec3 c, Vec3 inside, Color col);
  // A flat convex polygon (fan), normal away from `inside`.
  void Polygon(std::span<const Vec3> pts, Vec3 inside, Color col);

  // Axis-aligned box (before the transform) given by centre and full size.
  void Box(Vec3 center, Vec3 size, Color col);
  // Box whose top face is shrunk by `taper` (0..1) in x and z: turrets, cabins, bases.
  void TaperedBox(Vec3 center, Vec3 size, float taperX, float taperZ, Color col);
  // Convex outline (in order) extruded by `thickness` along `dir` (centred on the outline's plane).
  void Plate(std::span<const Vec3> outline, Vec3 dir, float thickness, Color col);
  // Closed cylinder or frustum along the axis from a to b with `sides` facets.
  void Cylinder(Vec3 a, Vec3 b, float radiusA, float radiusB, int sides, Color col);
  // Cone with its base centred at `base` and its apex at `apex`.
  void Cone(Vec3 base, Vec3 apex, float radius, int sides, Color col);

  // A fuselage lofted along +Z through elliptical cross-sections. Sections are in increasing z; a
  // section with zero size closes the loft to a point. The ends are capped.
  struct Section {
    float z;
    float halfWidth;
    float halfHeight;
    float yOffset = 0;
  };
  void Loft(std::span<const Section> sections, int sides, Color col);
  void Loft(std::span<const Section> sections, int sides, Color top, Color bottom);

  // Sphere with smooth normals (UV layout), radius r.
  void SmoothSphere(Vec3 center, float r, int slices, int stacks, Color col);
  // Smooth closed cylinder along Y (side normals smooth, caps flat).
  void SmoothCylinder(Vec3 center, float radius, float height, int sides, Color col);

  // Appends a raw vertex and returns its index (normals are transformed and renormalised).
  uint32_t Vertex(Vec3 p, Vec3 n, Color c);
  void Index(uint32_t a, uint32_t b, uint32_t c);

  MeshData Take() { return std::move(mesh_); }
  const MeshData& Mesh() const { return mesh_; }

 private:
  MeshData mesh_;
  Mat4 transform_;
};

// Moves a mesh up or down so that its lowest point is at y = 0.
void StandOnGround(MeshData& mesh);

// The engine's deterministic noise, so the tool and the terrain draw the same values.
using engine::HashNoise;

}  // namespace assetgen
