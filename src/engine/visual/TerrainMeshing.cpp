/*
 * Turns a terrain's height grid into a coloured mesh in the terrain's own frame, with x and z
 * running from 0 to its size. It picks the sample columns to keep, writes one vertex for each kept
 * pair, row by row along x, then joins neighbours into triangles, which rely on that order. An
 * invalid resolution gives an empty mesh.
 */
#include "engine/visual/TerrainMeshing.h"

#include <algorithm>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/terrain/Terrain.h"

namespace engine {

assets::MeshArrays TerrainToMesh(const Terrain& t, int maxSamples) {
  assets::MeshArrays m;
  if (!t.validResolution()) return m;
  const int res = t.resolution;
  // One sample a side would make the stride divide by zero.
  maxSamples = std::max(2, maxSamples);
  // Sample columns: every stride-th, and always the last, so the mesh covers the whole grid.
  const int stride = (res - 1 + maxSamples - 2) / (maxSamples - 1);
  std::vector<int> at;
  // Stops short of the last sample, which is added once below. With 11 samples and a limit of 4
  // the stride is 4, giving 0, 4, 8, 10: the last gap may be narrower.
  for (int i = 0; i < res - 1; i += stride) at.push_back(i);
  at.push_back(res - 1);
  const int n = static_cast<int>(at.size());
  const float cellX = t.size.x / static_cast<float>(res - 1), cellZ = t.size.z / static_cast<float>(res - 1);
  auto height = [&](int i, int j) { return t.sample(i, j) * t.size.y; };
  m.positions.reserve(static_cast<size_t>(n) * n * 3);
  m.normals.reserve(static_cast<size_t>(n) * n * 3);
  m.colors.reserve(static_cast<size_t>(n) * n * 4);
  for (int jj = 0; jj < n; ++jj) {
    for (int ii = 0; ii < n; ++ii) {
      const int i = at[static_cast<size_t>(ii)], j = at[static_cast<size_t>(jj)];
      const float h = height(i, j);
      m.positions.insert(m.positions.end(), {static_cast<float>(i) * cellX, h, static_cast<float>(j) * cellZ});
      // Central differences over the neighbouring samples kept in the mesh.
      const int il = at[static_cast<size_t>(std::max(ii - 1, 0))], ir = at[static_cast<size_t>(std::min(ii + 1, n - 1))];
      const int jd = at[static_cast<size_t>(std::max(jj - 1, 0))], ju = at[static_cast<size_t>(std::min(jj + 1, n - 1))];
      // At the border one neighbour is the vertex itself, so the slope becomes one-sided and the
      // divisor shrinks with it.
      const float dx = (height(ir, j) - height(il, j)) / (static_cast<float>(std::max(ir - il, 1)) * cellX);
      const float dz = (height(i, ju) - height(i, jd)) / (static_cast<float>(std::max(ju - jd, 1)) * cellZ);
      const Vector3 normal = Vector3{-dx, 1, -dz}.normalized();
      m.normals.insert(m.normals.end(), {normal.x, normal.y, normal.z});
      // Colour follows the height as a fraction of the full height; a terrain with no height takes
      // lowColor.
      const float k = t.size.y > 0 ? std::clamp(h / t.size.y, 0.0f, 1.0f) : 0.0f;
      const Color c = Color::Lerp(t.lowColor, t.highColor, k);
      m.colors.insert(m.colors.end(), {c.r, c.g, c.b, 1.0f});
    }
  }
  // Two triangles a cell, clockwise seen from above (the front).
  for (int j = 0; j + 1 < n; ++j)
    for (int i = 0; i + 1 < n; ++i) {
      // With n = 3, the cell at i = 1, j = 0 has corners 1, 2, 4, 5 and yields triangles 1, 4, 2
      // and 2, 4, 5.
      const auto a = static_cast<uint32_t>(j * n + i), b = a + 1, c = a + static_cast<uint32_t>(n), d = c + 1;
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
  return m;
}

}  // namespace engine
