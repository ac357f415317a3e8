// Invariants every model file must hold for the renderer to draw it right, and the shape facts the
// game's scenes rely on (aircraft told apart, nose along +Z, ground objects standing on y = 0).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetLibrary.h"
#include "engine/gfx/mesh_library.h"

namespace engine::window {
namespace {

MeshData Mesh(const char* name) {
  std::optional<MeshData> m = LoadMesh(name);
  EXPECT_TRUE(m.has_value()) << name;
  return m ? *m : MeshData{};
}

TEST(MeshLibrary, EveryMeshIsWellFormed) {
  const std::vector<std::string> names = engine::assets::AssetLibrary::current().modelNames();
  ASSERT_GE(names.size(), 20u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::optional<MeshData> m = LoadMesh(name);
    ASSERT_TRUE(m.has_value());
    ASSERT_GT(m->TriangleCount(), 0u);
    ASSERT_EQ(m->normals.size(), m->positions.size());
    ASSERT_EQ(m->colors.size(), m->positions.size());
    ASSERT_EQ(m->indices.size() % 3, 0u);
    for (size_t i = 0; i < m->positions.size(); ++i) {
      const Vector3 p = m->positions[i];
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "vertex " << i;
      ASSERT_NEAR(m->normals[i].magnitude(), 1.0f, 1e-3f) << "vertex " << i;
      const Color c = m->colors[i];
      for (float ch : {c.r, c.g, c.b, c.a}) ASSERT_TRUE(ch >= 0 && ch <= 1) << "vertex " << i;
    }
    for (size_t t = 0; t < m->TriangleCount(); ++t) {
      uint32_t ia = m->indices[3 * t], ib = m->indices[3 * t + 1], ic = m->indices[3 * t + 2];
      ASSERT_LT(std::max({ia, ib, ic}), m->VertexCount()) << "triangle " << t;
      Vector3 a = m->positions[ia], b = m->positions[ib], c = m->positions[ic];
      Vector3 face = Vector3::Cross(b - a, c - a);
      ASSERT_GT(face.magnitude(), 1e-7f) << "degenerate triangle " << t;
      // Clockwise from the front: the winding's normal agrees with the stored normals, so back-face
      // culling never removes a visible face.
      for (uint32_t i : {ia, ib, ic}) ASSERT_GT(Vector3::Dot(face, m->normals[i]), 0) << "triangle " << t << " faces inward";
    }
  }
}

TEST(MeshLibrary, UnknownNameGivesNothingAndReadsAgreeWithEachOther) {
  EXPECT_FALSE(LoadMesh("no_such_mesh").has_value());
  const MeshData a = Mesh("tank"), b = Mesh("tank");
  EXPECT_EQ(a.indices, b.indices);
  ASSERT_EQ(a.positions.size(), b.positions.size());
  for (size_t i = 0; i < a.positions.size(); ++i) EXPECT_EQ(a.positions[i].x, b.positions[i].x);
}

TEST(MeshLibrary, AircraftHaveDistinctSilhouettesWithTheNoseAlongPlusZ) {
  const char* names[] = {"jet_falcon", "jet_viper", "jet_raptor", "enemy_jet"};
  Bounds b[4];
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(names[i]);
    const std::optional<MeshData> m = LoadMesh(names[i]);
    ASSERT_TRUE(m.has_value());
    b[i] = m->ComputeBounds();
    Vector3 s = b[i].Size();
    EXPECT_GT(s.z, s.x) << "longer than wide";
    EXPECT_GT(s.x, s.y) << "wider than tall";
    EXPECT_NEAR(b[i].min.x, -b[i].max.x, 1e-3f) << "symmetric about x = 0";
    // The forward-most point is the nose on the centre line, not a wing tip or a tail.
    size_t front = 0;
    for (size_t v = 0; v < m->positions.size(); ++v)
      if (m->positions[v].z > m->positions[front].z) front = v;
    EXPECT_LT(std::fabs(m->positions[front].x), 0.5f);
    EXPECT_GT(m->positions[front].z, 6.0f);
  }
  // Any two differ by at least 5% in some dimension of their bounding boxes.
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) {
      Vector3 si = b[i].Size(), sj = b[j].Size();
      float d = std::max({std::fabs(si.x - sj.x) / si.x, std::fabs(si.y - sj.y) / si.y, std::fabs(si.z - sj.z) / si.z});
      EXPECT_GT(d, 0.05f) << names[i] << " vs " << names[j];
    }
}

TEST(MeshLibrary, PlacementConventions) {
  struct Case {
    const char* name;
    Vector3 min, max;
    float tol;
  };
  // Primitives keep the usual engine sizes; ground objects stand on the origin.
  const Case exact[] = {
      {"cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1e-4f},
      {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1e-3f},
      {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, 1e-3f},
      {"plane", {-5, 0, -5}, {5, 0, 5}, 1e-4f},
      {"runway", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1e-4f},
  };
  for (const Case& c : exact) {
    SCOPED_TRACE(c.name);
    Bounds b = Mesh(c.name).ComputeBounds();
    EXPECT_NEAR(b.min.x, c.min.x, c.tol);
    EXPECT_NEAR(b.min.y, c.min.y, c.tol);
    EXPECT_NEAR(b.min.z, c.min.z, c.tol);
    EXPECT_NEAR(b.max.x, c.max.x, c.tol);
    EXPECT_NEAR(b.max.y, c.max.y, c.tol);
    EXPECT_NEAR(b.max.z, c.max.z, c.tol);
  }
  for (const char* name : {"tank", "turret", "turret_base", "tree", "crate", "wreck"}) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(Mesh(name).ComputeBounds().min.y, 0.0f, 0.02f);
  }
  Bounds rock = Mesh("rock").ComputeBounds();
  EXPECT_LT(rock.min.y, 0.0f);  // sunk a little so it never floats
  EXPECT_GT(rock.min.y, -0.5f);
}

TEST(MeshLibrary, RunwayCarriesPaintedMarkingsOnTheSurface) {
  const std::optional<MeshData> m = LoadMesh("runway");
  ASSERT_TRUE(m.has_value());
  int paint = 0, asphalt = 0;
  for (size_t i = 0; i < m->positions.size(); ++i) {
    if (m->normals[i].y < 0.99f) continue;  // the top surface only
    const Color c = m->colors[i];
    if (c.r > 0.8f && c.g > 0.8f) ++paint;
    if (c.r < 0.3f) ++asphalt;
  }
  EXPECT_GT(paint, 100);
  EXPECT_GT(asphalt, paint);
}

}  // namespace
}  // namespace engine::window
