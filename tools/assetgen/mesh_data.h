// A generated mesh: one vertex stream with position, unit normal and colour per vertex, and 32-bit
// triangle indices (clockwise from the front).
#pragma once

#include <cstdint>
#include <vector>

#include "gen_math.h"

namespace assetgen {

struct Bounds {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};
  Vec3 Size() const { return max - min; }
};

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Color> colors;
  std::vector<uint32_t> indices;

  size_t VertexCount() const { return positions.size(); }
  size_t TriangleCount() const { return indices.size() / 3; }
  Bounds ComputeBounds() const;
};

}  // namespace assetgen
