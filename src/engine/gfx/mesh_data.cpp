/*
 * Finds the axis-aligned box around a mesh's positions, starting from the first vertex so that the
 * origin is not pulled in.
 */
#include "engine/gfx/mesh_data.h"

#include <algorithm>

namespace engine::window {

Bounds MeshData::ComputeBounds() const {
  Bounds b;
  if (positions.empty()) return b;
  b.min = b.max = positions[0];
  for (const Vector3& p : positions) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
  }
  return b;
}

}  // namespace engine::window
