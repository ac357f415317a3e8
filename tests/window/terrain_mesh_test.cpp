#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/gfx/terrain_mesh.h"

namespace engine::window {
namespace {

float Brightness(Color c) { return c.r + c.g + c.b; }

TEST(TerrainMesh, GridOfUpFacingTrianglesAtTheSampledHeights) {
  auto hill = [](float x, float z) { return 200.0f * std::exp(-(x * x + z * z) / 20000.0f); };
  HeightField f = SampleHeightField(hill, {-500, 10, -500}, 1000, 1000, 21, 21);
  ASSERT_EQ(f.heights.size(), 21u * 21u);
  EXPECT_FLOAT_EQ(f.cellX, 50.0f);
  EXPECT_FLOAT_EQ(f.cellZ, 50.0f);
  MeshData m = BuildTerrainMesh(f);
  EXPECT_EQ(m.TriangleCount(), 2u * 20 * 20);
  // Flat shading takes a face's light from its last corner: that vertex is the face's alone and
  // its normal is the face's (up, facing the camera above).
  std::vector<int> lastOf(m.positions.size(), 0);
  for (size_t t = 0; t < m.TriangleCount(); ++t) {
    const uint32_t* tri = &m.indices[t * 3];
    ASSERT_EQ(++lastOf[tri[2]], 1) << "triangle " << t << " shares its last vertex";
    EXPECT_FALSE(tri[0] == tri[2] || tri[1] == tri[2]);
    const Vector3 face = Vector3::Cross(m.positions[tri[1]] - m.positions[tri[0]], m.positions[tri[2]] - m.positions[tri[0]]).normalized();
    EXPECT_GT(face.y, 0.0f);
    EXPECT_NEAR((m.normals[tri[2]] - face).magnitude(), 0.0f, 1e-4f) << "triangle " << t;
  }
  for (size_t i = 0; i < m.positions.size(); ++i) {
    EXPECT_GT(m.normals[i].y, 0.0f);
    const Vector3 p = m.positions[i];
    EXPECT_NEAR(p.y, 10 + hill(p.x, p.z), 1e-2f) << "a vertex sits on its sample";
  }
  // The summit is pale (rock or snow) and the foot is green or sand: coloured by height.
  size_t top = 0, low = 0;
  for (size_t i = 0; i < m.positions.size(); ++i) {
    if (m.positions[i].y > m.positions[top].y) top = i;
    if (m.positions[i].y < m.positions[low].y) low = i;
  }
  EXPECT_GT(Brightness(m.colors[top]), Brightness(m.colors[low]));
  EXPECT_GT(m.colors[low].g, m.colors[low].b);
}

TEST(TerrainMesh, WaterLevelAndFixedColourRange) {
  HeightField f = SampleHeightField([](float x, float) { return x; }, {0, 0, 0}, 100, 10, 11, 2);
  EXPECT_FLOAT_EQ(f.cellZ, 10.0f) << "cells need not be square";
  TerrainStyle style;
  style.lowHeight = 0;
  style.highHeight = 1000;  // a 100 m slope on a 1000 m ramp stays low-land coloured
  style.waterLevel = 15;
  MeshData m = BuildTerrainMesh(f, style);
  bool sawWater = false;
  for (size_t i = 0; i < m.positions.size(); ++i) {
    if (m.positions[i].x < 10.0f) sawWater |= m.colors[i].b > m.colors[i].g;
    EXPECT_LT(Brightness(m.colors[i]), 2.4f) << "no snow on low land";
  }
  EXPECT_TRUE(sawWater);

  // A scene's own two colours: the low end takes the low colour.
  style = {};
  style.twoColors = true;
  style.lowColor = {1, 0, 0, 1};
  style.highColor = {0, 0, 1, 1};
  m = BuildTerrainMesh(f, style);
  EXPECT_GT(m.colors.front().r, 2 * m.colors.front().b);
  EXPECT_GT(m.colors.back().b, 2 * m.colors.back().r);
}

TEST(TerrainMesh, InvalidFieldsGiveEmptyMeshesAndHeightAtInterpolates) {
  HeightField bad;
  bad.samplesX = 3;
  bad.samplesZ = 3;
  bad.heights = {1, 2, 3};  // too few samples
  EXPECT_EQ(BuildTerrainMesh(bad).TriangleCount(), 0u);
  EXPECT_EQ(BuildTerrainMesh(HeightField{}).TriangleCount(), 0u);

  HeightField plane = SampleHeightField([](float x, float z) { return 2 * x + 3 * z; }, {0, 5, 0}, 10, 10, 11, 11);
  EXPECT_NEAR(plane.HeightAt(2.5f, 4.25f), 5 + 2 * 2.5f + 3 * 4.25f, 1e-4f);
  EXPECT_NEAR(plane.HeightAt(-50, -50), 5.0f, 1e-4f) << "clamped to the edge";
  EXPECT_NEAR(plane.HeightAt(50, 50), 5 + 20 + 30.0f, 1e-4f);
}

TEST(TerrainMesh, ChunksCoverTheSurfaceWithMatchingEdges) {
  auto h = [](float x, float z) { return 30 * std::sin(x * 0.01f) + 20 * std::cos(z * 0.013f); };
  HeightField f = SampleHeightField(h, {0, 0, 0}, 500, 300, 51, 31);
  MeshData whole = BuildTerrainMesh(f);
  std::vector<MeshData> chunks = BuildTerrainChunks(f, {}, 16);
  EXPECT_EQ(chunks.size(), 4u * 2u);  // 50 x 30 cells in 16-cell chunks: 4 across, 2 deep
  size_t tris = 0;
  for (const MeshData& c : chunks) {
    tris += c.TriangleCount();
    for (uint32_t i : c.indices) ASSERT_LT(i, c.VertexCount());
    // A chunk's vertices are the whole mesh's: same place, same colour, so no seams show.
    for (size_t v = 0; v < c.VertexCount(); ++v) {
      const Vector3 p = c.positions[v];
      size_t x = static_cast<size_t>(std::lround(p.x / f.cellX)), z = static_cast<size_t>(std::lround(p.z / f.cellZ));
      size_t w = z * 51 + x;
      ASSERT_NEAR((p - whole.positions[w]).magnitude(), 0.0f, 1e-3f);
      ASSERT_FLOAT_EQ(c.colors[v].g, whole.colors[w].g);
    }
  }
  EXPECT_EQ(tris, whole.TriangleCount());
}

}  // namespace
}  // namespace engine::window
