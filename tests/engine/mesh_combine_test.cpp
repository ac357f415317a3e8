// Static batching and terrain meshing: merged meshes keep every prop where it stood, grouped by
// material, and come apart again; a terrain's mesh follows its heights and faces up.
#include <gtest/gtest.h>

#include "engine/assets/AssetRoot.h"
#include "engine/core/World.h"
#include "engine/math/Matrix4x4.h"
#include "engine/terrain/Terrain.h"
#include "engine/visual/MeshCombine.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/StaticMesh.h"
#include "engine/visual/TerrainMeshing.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

Vector3 At(const assets::MeshArrays& m, uint32_t i) { return {m.positions[i * 3], m.positions[i * 3 + 1], m.positions[i * 3 + 2]}; }

// The face normal of triangle t by the winding (clockwise from the front in this world).
Vector3 Face(const assets::MeshArrays& m, size_t t) {
  const Vector3 a = At(m, m.indices[t * 3]), b = At(m, m.indices[t * 3 + 1]), c = At(m, m.indices[t * 3 + 2]);
  return Vector3::Cross(b - a, c - a);
}

GameObject* Prop(World& w, Transform& parent, const char* mesh, Color c, Vector3 at, Vector3 scale = {1, 1, 1}) {
  GameObject* g = w.CreateObject(mesh, &parent);
  g->transform().setLocalPosition(at);
  g->transform().setLocalScale(scale);
  auto* r = g->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->color = c;
  return g;
}

}  // namespace

TEST(MeshCombine, GroupsByMaterialBakesEachPropInPlaceAndSplitsBack) {
  TestWorld t;
  World& w = t.world;
  GameObject* root = w.CreateObject("Props");
  root->transform().setPosition({100, 0, 0});
  const Color green{0.2f, 0.8f, 0.2f, 1}, grey{0.5f, 0.5f, 0.5f, 1};
  for (int i = 0; i < 40; ++i) Prop(w, root->transform(), "cube", i % 2 ? green : grey, {static_cast<float>(i) * 3, 0, 0});
  // A mirrored prop and one the asset folder lacks.
  GameObject* mirrored = Prop(w, root->transform(), "cube", green, {0, 10, 0}, {-2, 1, 1});
  Prop(w, root->transform(), "no_such_mesh", green, {0, 20, 0});

  CombinedMeshes c = CombineStaticMeshes(w, *root);
  EXPECT_EQ(c.materials, 2);
  ASSERT_EQ(c.meshes.size(), 2u);
  EXPECT_EQ(c.sources.size(), 41u);  // the unknown mesh keeps drawing on its own
  EXPECT_FALSE(mirrored->GetComponent<MeshRenderer>()->enabled);
  size_t vertices = 0;
  for (auto& g : c.meshes) {
    auto* s = g->GetComponent<StaticMesh>();
    ASSERT_TRUE(s && s->mesh);
    vertices += s->mesh->VertexCount();
    // In the root's frame: the cubes span x from -0.5 to 117.5 (before the mirrored one's -1..1).
    float lo = 1e9f, hi = -1e9f;
    for (uint32_t i = 0; i < s->mesh->VertexCount(); ++i) {
      lo = std::min(lo, At(*s->mesh, i).x);
      hi = std::max(hi, At(*s->mesh, i).x);
    }
    EXPECT_GE(lo, -1.01f);
    EXPECT_LE(hi, 117.51f);
    // Every face still points out of its cube, the mirrored one included.
    for (size_t tri = 0; tri < s->mesh->indices.size() / 3; ++tri) {
      const uint32_t i = s->mesh->indices[tri * 3];
      const Vector3 centre = At(*s->mesh, i).y > 5 ? Vector3{0, 10, 0} : Vector3{std::round(At(*s->mesh, i).x / 3) * 3, 0, 0};
      EXPECT_GT(Vector3::Dot(Face(*s->mesh, tri), At(*s->mesh, i) - centre), 0) << "triangle " << tri << " faces inward";
    }
  }
  EXPECT_EQ(vertices, 41u * 36u);

  SplitCombinedMeshes(w, c);
  t.frames(1);
  EXPECT_TRUE(mirrored->GetComponent<MeshRenderer>()->enabled);
  EXPECT_EQ(w.FindObjectsOfType<StaticMesh>().size(), 0u);
}

TEST(MeshCombine, AGroupBeyondTheVertexLimitIsCutIntoSeveralMeshes) {
  TestWorld t;
  GameObject* root = t.world.CreateObject("Props");
  for (int i = 0; i < 10; ++i) Prop(t.world, root->transform(), "cube", Color::white(), {static_cast<float>(i), 0, 0});
  CombinedMeshes c = CombineStaticMeshes(t.world, *root, 36 * 4);  // four cubes a mesh
  EXPECT_EQ(c.materials, 1);
  EXPECT_EQ(c.meshes.size(), 3u);
  EXPECT_EQ(c.vertices, 360u);
}

TEST(TerrainMeshing, FollowsTheHeightsFacesUpAndThinsLargeGrids) {
  Terrain terrain;
  terrain.size = {100, 20, 50};
  terrain.resolution = 5;
  terrain.heights.assign(25, 0.0f);
  terrain.heights[2 * 5 + 3] = 1;  // one peak at i = 3, j = 2
  assets::MeshArrays m = TerrainToMesh(terrain);
  ASSERT_EQ(m.VertexCount(), 25u);
  EXPECT_EQ(m.indices.size(), 4u * 4u * 6u);
  const Vector3 peak = At(m, 2 * 5 + 3);
  EXPECT_FLOAT_EQ(peak.x, 75);
  EXPECT_FLOAT_EQ(peak.y, 20);
  EXPECT_FLOAT_EQ(peak.z, 25);
  for (size_t tri = 0; tri < m.indices.size() / 3; ++tri) EXPECT_GT(Face(m, tri).y, 0) << "triangle " << tri;
  EXPECT_FLOAT_EQ(m.normals[1], 1.0f);  // a flat corner's normal is straight up

  terrain.resolution = 257;
  terrain.heights.assign(257 * 257, 0.5f);
  assets::MeshArrays thin = TerrainToMesh(terrain, 129);
  EXPECT_EQ(thin.VertexCount(), 129u * 129u);
  EXPECT_FLOAT_EQ(At(thin, 129 * 129 - 1).x, 100);  // the far edge is kept
  EXPECT_FLOAT_EQ(At(thin, 129 * 129 - 1).z, 50);
}

TEST(ModelWrite, AGlbReadsBackExactly) {
  Terrain terrain;
  terrain.resolution = 9;
  terrain.seed = 4;
  terrain.ensureHeights();
  const assets::MeshArrays m = TerrainToMesh(terrain);
  const std::vector<uint8_t> bytes = assets::EncodeGlb(m, "test");
  const assets::MeshArrays back = assets::DecodeGlb(bytes, "terrain.glb");
  EXPECT_EQ(back.positions, m.positions);
  EXPECT_EQ(back.normals, m.normals);
  EXPECT_EQ(back.colors, m.colors);
  EXPECT_EQ(back.indices, m.indices);
}
