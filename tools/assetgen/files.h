// The asset files as the generators make them: models as glTF 2.0 binaries, pictures as PNG (RGBA8),
// sounds as WAV (16-bit PCM, mono), each at its path under the asset folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mesh_data.h"
#include "sounds.h"
#include "textures.h"

namespace assetgen {

struct GeneratedFile {
  std::string path;  // relative to the asset folder, e.g. "models/tank.glb"
  std::vector<uint8_t> bytes;
};

std::vector<uint8_t> EncodeGlb(const MeshData& mesh);
std::vector<uint8_t> EncodePng(const Image& image);
std::vector<uint8_t> EncodeWav(int sampleRate, const std::vector<int16_t>& samples);

/// Every file, in a fixed order: models, textures, sounds.
std::vector<GeneratedFile> GenerateAll();

}  // namespace assetgen
