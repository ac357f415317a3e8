/*
 * Merges the mesh renderers of a scenery tree into larger meshes and can undo it. The enabled
 * renderers are gathered from the tree and grouped by tint and glow, then each group's vertices
 * are moved into the root's frame and appended to one mesh until the vertex limit forces a new
 * one. Merged sources are switched off and remembered in the result, so that same result has to
 * reach SplitCombinedMeshes to bring them back.
 */
#include "engine/visual/MeshCombine.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "engine/assets/AssetLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Matrix4x4.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/StaticMesh.h"

namespace engine {

namespace {

// Tints are compared exactly, so two that differ slightly in one channel land in separate groups.
struct MaterialKey {
  float r, g, b, a;
  bool glow;
  bool operator<(const MaterialKey& o) const { return std::tie(r, g, b, a, glow) < std::tie(o.r, o.g, o.b, o.a, o.glow); }
};

// An inactive object, or one about to be destroyed, cuts off its whole subtree, not just its own
// renderers.
void Collect(GameObject& g, std::vector<MeshRenderer*>& out) {
  if (!g.activeInHierarchy() || g.destroyPending()) return;
  for (MeshRenderer* r : g.GetComponents<MeshRenderer>())
    if (r->enabled) out.push_back(r);
  for (Transform* child : g.transform().children()) Collect(child->gameObject(), out);
}

// Normals go through the inverse transpose, so scaled props keep their shading.
Vector3 TransformNormal(const Matrix4x4& inverse, float x, float y, float z) {
  // The indices run down the columns, which applies the transpose without building it. With a
  // scale of (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0) before normalizing.
  Vector3 n{inverse.at(0, 0) * x + inverse.at(1, 0) * y + inverse.at(2, 0) * z,
            inverse.at(0, 1) * x + inverse.at(1, 1) * y + inverse.at(2, 1) * z,
            inverse.at(0, 2) * x + inverse.at(1, 2) * y + inverse.at(2, 2) * z};
  return n.normalized();
}

// Only the sign matters here: a scale of (-1, 1, 1) gives -1, a mirror, while (-1, -1, 1) gives 1,
// a plain rotation.
float Determinant3(const Matrix4x4& m) {
  return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
         m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
         m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

}  // namespace

// Vertices are baked with the transforms of this moment: moving the root later carries the merged
// meshes along, moving a single source does not.
CombinedMeshes CombineStaticMeshes(World& world, GameObject& root, size_t maxVertices) {
  CombinedMeshes out;
  std::vector<MeshRenderer*> renderers;
  Collect(root, renderers);
  assets::AssetLibrary& library = assets::AssetLibrary::current();
  std::map<std::string, std::optional<assets::MeshArrays>, std::less<>> models;  // each file read once
  std::map<MaterialKey, std::vector<std::pair<MeshRenderer*, const assets::MeshArrays*>>> groups;
  for (MeshRenderer* r : renderers) {
    auto it = models.find(r->mesh);
    if (it == models.end()) it = models.emplace(r->mesh, library.model(r->mesh)).first;
    if (!it->second || it->second->VertexCount() == 0) continue;
    // The pointer into `models` stays valid while more models are added, because std::map never
    // moves its elements.
    groups[{r->color.r, r->color.g, r->color.b, r->color.a, library.modelGlows(r->mesh)}].push_back({r, &*it->second});
  }
  out.materials = static_cast<int>(groups.size());

  // Merged vertices are kept in the root's frame and drawn with it.
  const Matrix4x4 rootInverse = root.transform().worldToLocalMatrix();
  int index = 0;
  for (auto& group : groups) {
    // Named, not bound: lambdas capture no structured bindings on every compiler we build with.
    const MaterialKey& key = group.first;
    auto& members = group.second;
    auto mesh = std::make_shared<assets::MeshArrays>();
    // Closes the mesh being filled and starts an empty one. The counts are taken before the move,
    // which leaves `mesh` null until the last line replaces it.
    auto emit = [&] {
      if (mesh->indices.empty()) return;
      GameObject* g = world.CreateObject(root.name + " combined " + std::to_string(index++), &root.transform());
      auto* s = g->AddComponent<StaticMesh>();
      s->color = {key.r, key.g, key.b, key.a};
      s->glow = key.glow;
      s->source = "combined from " + root.name;
      out.vertices += mesh->VertexCount();
      out.triangles += mesh->indices.size() / 3;
      s->mesh = std::move(mesh);
      out.meshes.emplace_back(g);
      mesh = std::make_shared<assets::MeshArrays>();
    };
    for (auto& [renderer, model] : members) {
      const size_t n = model->VertexCount();
      if (n > maxVertices) continue;  // too big to merge: it keeps drawing alone
      // With a limit of 65536, a mesh of 60000 vertices is closed before a model of 6000 is added.
      if (mesh->VertexCount() + n > maxVertices) emit();
      const Matrix4x4 toRoot = rootInverse * renderer->transform().localToWorldMatrix();
      const Matrix4x4 normalInverse = toRoot.inverse();
      // The model's indices count from its own first vertex, so they are shifted by what the mesh
      // already holds; take this before appending.
      const auto base = static_cast<uint32_t>(mesh->VertexCount());
      for (size_t i = 0; i < n; ++i) {
        const Vector3 p = toRoot.MultiplyPoint3x4({model->positions[i * 3], model->positions[i * 3 + 1], model->positions[i * 3 + 2]});
        const Vector3 nn = TransformNormal(normalInverse, model->normals[i * 3], model->normals[i * 3 + 1], model->normals[i * 3 + 2]);
        mesh->positions.insert(mesh->positions.end(), {p.x, p.y, p.z});
        mesh->normals.insert(mesh->normals.end(), {nn.x, nn.y, nn.z});
      }
      mesh->colors.insert(mesh->colors.end(), model->colors.begin(), model->colors.end());
      // A mirroring scale turns the faces inside out: keep them clockwise from the front.
      const bool mirrored = Determinant3(toRoot) < 0;
      for (size_t t = 0; t + 2 < model->indices.size(); t += 3) {
        const uint32_t a = model->indices[t], b = model->indices[t + 1], c = model->indices[t + 2];
        if (mirrored)
          mesh->indices.insert(mesh->indices.end(), {base + a, base + c, base + b});
        else
          mesh->indices.insert(mesh->indices.end(), {base + a, base + b, base + c});
      }
      renderer->enabled = false;
      out.sources.emplace_back(renderer);
    }
    emit();
  }
  return out;
}

// Sources or merged objects destroyed in the meantime are skipped. Clearing the result makes a
// second call do nothing.
void SplitCombinedMeshes(World& world, CombinedMeshes& c) {
  for (Ref<MeshRenderer>& r : c.sources)
    if (r) r->enabled = true;
  for (Ref<GameObject>& g : c.meshes)
    if (g) world.Destroy(g.get());
  c = CombinedMeshes{};
}

}  // namespace engine
