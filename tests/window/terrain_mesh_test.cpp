#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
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

// Every stride covers its chunk exactly once and meets its neighbours at every sample of their
// shared edge: the edges used by one triangle only are the chunk's outline, sample by sample (a
// crack, a hole or a T-junction leaves another), and the triangles' areas seen from above add up
// to the chunk's. The samples kept are the full mesh's, in place and colour.
TEST(TerrainMesh, CoarserStridesStayWatertightWithTheSameSamples) {
  auto h = [](float x, float z) { return 30 * std::sin(x * 0.02f) + 20 * std::cos(z * 0.027f); };
  HeightField f = SampleHeightField(h, {0, 0, 0}, 320, 160, 33, 17);  // 10 m cells, 32 x 16
  const MeshData whole = BuildTerrainMesh(f);
  const std::vector<MeshData> fine = BuildTerrainChunks(f, {}, 8);
  for (int stride : {2, 4, 8}) {
    SCOPED_TRACE(stride);
    const std::vector<MeshData> chunks = BuildTerrainChunks(f, {}, 8, stride);
    ASSERT_EQ(chunks.size(), 4u * 2u);
    for (size_t k = 0; k < chunks.size(); ++k) {
      const MeshData& c = chunks[k];
      if (stride < 8)
        EXPECT_LT(c.TriangleCount(), fine[k].TriangleCount());
      else
        EXPECT_EQ(c.TriangleCount(), fine[k].TriangleCount()) << "a stride of the whole chunk keeps every sample";
      std::map<std::pair<long, long>, int> edges;
      auto sample = [&](uint32_t v) {
        const Vector3 p = c.positions[v];
        const long x = std::lround(p.x / f.cellX), z = std::lround(p.z / f.cellZ);
        const size_t w = static_cast<size_t>(z) * 33 + static_cast<size_t>(x);
        EXPECT_NEAR((p - whole.positions[w]).magnitude(), 0.0f, 1e-3f);
        EXPECT_FLOAT_EQ(c.colors[v].g, whole.colors[w].g);
        return z * 33 + x;
      };
      double area = 0;
      for (size_t t = 0; t < c.indices.size(); t += 3) {
        const long s[3] = {sample(c.indices[t]), sample(c.indices[t + 1]), sample(c.indices[t + 2])};
        const Vector3 a = c.positions[c.indices[t]], b = c.positions[c.indices[t + 1]], d = c.positions[c.indices[t + 2]];
        const float up = Vector3::Cross(b - a, d - a).y;  // clockwise from above: the front
        EXPECT_GT(up, 1.0f) << "front-facing and not flat";
        area += up / 2;
        for (int i = 0; i < 3; ++i) ++edges[std::minmax(s[i], s[(i + 1) % 3])];
      }
      EXPECT_NEAR(area, 80.0 * 80.0, 1e-2);
      const Bounds box = fine[k].ComputeBounds();
      const long x0 = std::lround(box.min.x / f.cellX), z0 = std::lround(box.min.z / f.cellZ);
      int outline = 0;
      for (const auto& [edge, uses] : edges) {
        if (uses == 2) continue;
        ASSERT_EQ(uses, 1);
        const long ax = edge.first % 33 - x0, az = edge.first / 33 - z0, bx = edge.second % 33 - x0, bz = edge.second / 33 - z0;
        const bool alongX = az == bz && (az == 0 || az == 8) && std::abs(ax - bx) == 1;
        const bool alongZ = ax == bx && (ax == 0 || ax == 8) && std::abs(az - bz) == 1;
        EXPECT_TRUE(alongX || alongZ) << "open edge inside the chunk: " << ax << "," << az << " - " << bx << "," << bz;
        ++outline;
      }
      EXPECT_EQ(outline, 4 * 8);
    }
  }
}

// A chunk built on its own, when first needed, is the very mesh the batch gives: colours from the
// whole field's range (not the chunk's), the partial chunks at the far edges included.
TEST(TerrainMesh, AChunkBuiltAloneIsTheBatchsChunk) {
  auto h = [](float x, float z) { return 30 * std::sin(x * 0.02f) + 20 * std::cos(z * 0.027f); };
  HeightField f = SampleHeightField(h, {5, 2, -7}, 500, 300, 51, 31);  // 50 x 30 cells
  for (int stride : {1, 2, 4}) {
    SCOPED_TRACE(stride);
    const std::vector<MeshData> batch = BuildTerrainChunks(f, {}, 16, stride);
    ASSERT_EQ(batch.size(), 4u * 2u);
    for (size_t k = 0; k < batch.size(); ++k) {
      const MeshData one = BuildTerrainChunk(f, {}, 16, static_cast<int>(k % 4) * 16, static_cast<int>(k / 4) * 16, stride);
      ASSERT_EQ(one.indices, batch[k].indices) << k;
      ASSERT_EQ(one.VertexCount(), batch[k].VertexCount());
      for (size_t v = 0; v < one.VertexCount(); ++v) {
        ASSERT_EQ((one.positions[v] - batch[k].positions[v]).magnitude(), 0.0f);
        ASSERT_EQ(one.colors[v].r, batch[k].colors[v].r);
        ASSERT_EQ(one.colors[v].g, batch[k].colors[v].g);
      }
    }
  }
  EXPECT_EQ(BuildTerrainChunk(f, {}, 16, 64, 0).VertexCount(), 0u) << "past the field";
  EXPECT_EQ(BuildTerrainChunk(HeightField{}, {}, 16, 0, 0).VertexCount(), 0u);
}

TEST(TerrainMesh, StrideErrorIsHowFarTheDroppedSamplesLie) {
  HeightField plane = SampleHeightField([](float x, float z) { return 0.5f * x - 2 * z; }, {0, 0, 0}, 80, 80, 9, 9);
  EXPECT_NEAR(StrideError(plane, 0, 0, 8, 8, 4), 0.0f, 1e-4f);
  HeightField bump = plane;
  bump.heights[3 * 9 + 5] += 7;  // sample (5, 3): dropped at stride 2, kept at stride 1
  EXPECT_NEAR(StrideError(bump, 0, 0, 8, 8, 2), 7.0f, 1e-4f);
  EXPECT_NEAR(StrideError(bump, 0, 0, 4, 8, 2), 0.0f, 1e-4f) << "outside the cells asked about";
  EXPECT_EQ(StrideError(bump, 0, 0, 8, 8, 1), 0.0f);
}

TEST(TerrainMesh, StrideGrowsWhereCellsLookSmallAndTheGroundStaysPut) {
  const float errors[] = {0, 0.5f, 1.5f};  // metres, at strides 1, 2, 4
  struct Case {
    Vector3 eye;
    float focal;
    int stride;
  } cases[] = {
      {{50, 10, 50}, 700, 1},      // over the chunk
      {{50, 10, -200}, 700, 1},    // 200 m off: a 20 m cell is 70 px wide
      {{50, 10, -500}, 700, 2},    // 500 m: 20 m cells are 28 px, 40 m ones 56 px
      {{50, 210, -500}, 700, 2},   // seen from above, the nearest point is as far
      {{50, 10, -1500}, 700, 4},   // 1500 m: 40 m cells are 19 px, 1.5 m of error 0.7 px
      {{50, 10, -1500}, 2800, 2},  // the same through a long lens: four times as big
      {{50, 10, -1500}, 0, 1},     // no projection known
  };
  for (const Case& c : cases) {
    TerrainLodInput in;
    in.boxMin = {0, 0, 0};
    in.boxMax = {100, 20, 100};
    in.eye = c.eye;
    in.cellSize = 10;
    in.focalPixels = c.focal;
    in.errors = errors;
    EXPECT_EQ(TerrainStride(in), c.stride) << c.eye.z << " m, focal " << c.focal;
  }
  TerrainLodInput rough;
  rough.boxMax = {100, 20, 100};
  rough.eye = {50, 10, -1500};
  rough.cellSize = 10;
  rough.focalPixels = 700;
  const float big[] = {0, 1, 30};  // 30 m of error at stride 4 is 14 px at 1500 m
  rough.errors = big;
  EXPECT_EQ(TerrainStride(rough), 2);
}

}  // namespace
}  // namespace engine::window
