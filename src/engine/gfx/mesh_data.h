// Mesh data as the model files hold it and the renderer uploads it: one vertex stream with
// position, unit normal and colour per vertex, and 32-bit triangle indices. Triangles are clockwise
// seen from the front, which makes Cross(b - a, c - a) the outward normal in this left-handed world.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine::window {

struct Bounds {
  Vector3 min{0, 0, 0};
  Vector3 max{0, 0, 0};
  Vector3 Size() const { return max - min; }
  Vector3 Center() const { return (min + max) * 0.5f; }
};

struct MeshData {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Color> colors;
  std::vector<uint32_t> indices;
  // Faces shade flat: vertices are shared, except each triangle's last corner, which is its own
  // and carries the face's normal (the provoking vertex of flat shading). Large meshes (terrain)
  // keep the faceted look at half the vertex count of three corners a face.
  bool shaderFacets = false;

  size_t VertexCount() const { return positions.size(); }
  size_t TriangleCount() const { return indices.size() / 3; }
  Bounds ComputeBounds() const;
};

}  // namespace engine::window
