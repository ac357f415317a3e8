// Meshes by name, from the asset folder's models (engine/assets). The renderer uploads a mesh on its
// first draw and drops this copy.
#pragma once

#include <optional>
#include <string_view>

#include "engine/gfx/mesh_data.h"

namespace engine::window {

// The mesh, read from its file; nothing for an unknown name (or a bad file, told once).
std::optional<MeshData> LoadMesh(std::string_view name);

}  // namespace engine::window
