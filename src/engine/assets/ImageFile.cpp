#include "engine/assets/ImageFile.h"

#include <cstring>

#include "engine/assets/AssetSource.h"

// Desktop builds take stb_image's code from Debian's libstb; the browser build compiles it in.
#ifdef __EMSCRIPTEN__
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#endif
#include <stb/stb_image.h>

namespace engine::assets {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Larger than any picture the game has by far; a header claiming more is damage, not a picture.
constexpr uint32_t kMaxSide = 16384;

uint32_t BigEndian(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

}  // namespace

void PngSize(const std::vector<uint8_t>& head, const std::string& file, int* width, int* height) {
  if (head.size() < kPngHeadBytes || std::memcmp(head.data(), kSignature, 8) != 0)
    throw AssetError(file, "not a PNG file");
  if (BigEndian(&head[8]) != 13 || std::memcmp(&head[12], "IHDR", 4) != 0)
    throw AssetError(file, "damaged PNG: no IHDR chunk first");
  const uint32_t w = BigEndian(&head[16]), h = BigEndian(&head[20]);
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
    throw AssetError(file, "damaged PNG: a picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels");
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
}

Image DecodePng(const std::vector<uint8_t>& bytes, const std::string& file) {
  Image img;
  PngSize(bytes, file, &img.width, &img.height);
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) throw AssetError(file, std::string("damaged PNG: ") + stbi_failure_reason());
  img.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return img;
}

}  // namespace engine::assets
