// Every generated mesh by name, in a fixed order.
#pragma once

#include <string_view>
#include <vector>

#include "mesh_data.h"

namespace assetgen {

using MeshGenerator = MeshData (*)();

struct MeshEntry {
  std::string_view name;
  MeshGenerator generate;
};

const std::vector<MeshEntry>& MeshTable();

}  // namespace assetgen
