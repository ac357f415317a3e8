#pragma once
// Models: glTF 2.0 binaries (.glb) with one triangle mesh (positions, normals, colours, 32-bit
// indices), read into the game's world: left-handed, front faces clockwise.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::assets {

struct MeshArrays {
  std::vector<float> positions;  // x, y, z per vertex
  std::vector<float> normals;    // x, y, z per vertex, unit length
  std::vector<float> colors;     // r, g, b, a per vertex
  std::vector<uint32_t> indices;  // three per triangle

  size_t VertexCount() const { return positions.size() / 3; }
};

/// Throws AssetError naming `file` when the bytes are no glTF binary, or lack what the game draws.
MeshArrays DecodeGlb(const std::vector<uint8_t>& bytes, const std::string& file);

/// The mesh as a glTF 2.0 binary that DecodeGlb reads back exactly (and other tools show the right
/// way round); `generator` is recorded in the file's asset block.
std::vector<uint8_t> EncodeGlb(const MeshArrays& mesh, const std::string& generator);

}  // namespace engine::assets
