/*
 * Reads a named model from the current asset library and regroups its flat float arrays into
 * per-vertex values: three floats each for position and normal, four for colour.
 */
#include "engine/gfx/mesh_library.h"

#include "engine/assets/AssetLibrary.h"

namespace engine::window {

std::optional<MeshData> LoadMesh(std::string_view name) {
  std::optional<engine::assets::MeshArrays> a = engine::assets::AssetLibrary::current().model(name);
  if (!a) return std::nullopt;
  MeshData m;
  const size_t n = a->VertexCount();
  m.positions.resize(n);
  m.normals.resize(n);
  m.colors.resize(n);
  for (size_t i = 0; i < n; ++i) {
    m.positions[i] = {a->positions[i * 3], a->positions[i * 3 + 1], a->positions[i * 3 + 2]};
    m.normals[i] = {a->normals[i * 3], a->normals[i * 3 + 1], a->normals[i * 3 + 2]};
    m.colors[i] = {a->colors[i * 4], a->colors[i * 4 + 1], a->colors[i * 4 + 2], a->colors[i * 4 + 3]};
  }
  // Moved rather than copied, as the loaded arrays are not used again.
  m.indices = std::move(a->indices);
  return m;
}

}  // namespace engine::window
