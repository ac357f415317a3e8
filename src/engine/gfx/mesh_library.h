// The table of generated meshes by name ("jet_falcon", "tank", "runway", …). Meshes are generated on
// first use and kept for the life of the program; the renderer uploads them to GL on first draw.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/mesh_data.h"

namespace engine::window {

using MeshGenerator = MeshData (*)();

struct MeshEntry {
  std::string_view name;
  MeshGenerator generate;
};

// Every mesh the game can name, in a fixed order.
const std::vector<MeshEntry>& MeshTable();

// The mesh by name, generated once; nullptr for an unknown name.
const MeshData* FindMesh(std::string_view name);

}  // namespace engine::window
