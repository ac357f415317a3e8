/*
 * Turns generated meshes, pictures and sounds into file bytes in memory. GenerateAll walks the
 * tables, runs each entry's generator, passes the result to the matching encoder and collects it
 * under its path; nothing is written to disk here. GLB and PNG encoding is left to the engine and
 * stb, while the WAV header is laid out by hand.
 */
#include "files.h"

#include <sstream>

#include "engine/assets/ModelFile.h"
#include "engine/assets/tinygltf_config.h"

#include <stb/stb_image_write.h>

#include "mesh_table.h"

namespace assetgen {

std::vector<uint8_t> EncodeGlb(const MeshData& mesh) {
  // The engine's encoder, which the game also writes run-time models with.
  engine::assets::MeshArrays a;
  const size_t n = mesh.positions.size();
  a.positions.reserve(n * 3);
  a.normals.reserve(n * 3);
  a.colors.reserve(n * 4);
  // Flattens the vertices into plain float arrays. Normals and colours are read by position index,
  // so the mesh needs one of each per position.
  for (size_t i = 0; i < n; ++i) {
    a.positions.insert(a.positions.end(), {mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z});
    a.normals.insert(a.normals.end(), {mesh.normals[i].x, mesh.normals[i].y, mesh.normals[i].z});
    const Color& c = mesh.colors[i];
    a.colors.insert(a.colors.end(), {c.r, c.g, c.b, c.a});
  }
  a.indices = mesh.indices;
  return engine::assets::EncodeGlb(a, "corvane_assetgen");
}

std::vector<uint8_t> EncodePng(const Image& image) {
  std::vector<uint8_t> out;
  // The callback is a plain function pointer and can't capture, so the output vector travels
  // through the context argument.
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* o = static_cast<std::vector<uint8_t>*>(ctx);
        const auto* p = static_cast<const uint8_t*>(data);
        o->insert(o->end(), p, p + size);
      },
      &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
  return out;
}

std::vector<uint8_t> EncodeWav(int sampleRate, const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out;
  // WAV numbers are little-endian: 0x01020304 is written as 04 03 02 01, whatever the host's byte
  // order.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  tag("RIFF");
  // The size counts everything after this field: 4 bytes of WAVE, 24 of format chunk, 8 of data
  // header, then the samples. 100 samples give 236, in a file of 244 bytes.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(sampleRate));
  u32(static_cast<uint32_t>(sampleRate) * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(dataBytes);
  // The cast keeps the two's complement bits, so -2 becomes 0xFFFE and is written FE FF.
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  return out;
}

std::vector<GeneratedFile> GenerateAll() {
  std::vector<GeneratedFile> files;
  for (const MeshEntry& e : MeshTable())
    files.push_back({"models/" + std::string(e.name) + ".glb", EncodeGlb(e.generate())});
  for (const TextureEntry& e : TextureTable())
    files.push_back({"textures/" + std::string(e.name) + ".png", EncodePng(e.generate())});
  // Outside the game's own files: the page leaves them out of its data and links them instead.
  for (int size : {192, 512})
    files.push_back({"icons/corvane-" + std::to_string(size) + ".png", EncodePng(AppIcon(size))});
  for (const SoundEntry& e : SoundTable()) {
    // Held in a local because both the rate and the samples are needed from one run of the
    // generator.
    const SoundWave w = e.generate();
    files.push_back({"sounds/" + std::string(e.name) + ".wav", EncodeWav(w.sampleRate, To16Bit(w))});
  }
  return files;
}

}  // namespace assetgen
