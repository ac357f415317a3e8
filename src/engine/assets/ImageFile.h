#pragma once
// Pictures: PNG files decoded to RGBA8, and their pixel size read from the header alone (a run
// without a window lays out its GUI with the same sizes as one with).
#include <cstdint>
#include <string>
#include <vector>

namespace engine::assets {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // row-major from the top row, 4 bytes per pixel
  bool repeat = false;        // sampled with wrap-around (tiled ladders); clamped otherwise

  uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

/// Bytes a PNG's size needs: the signature and the IHDR chunk.
inline constexpr size_t kPngHeadBytes = 33;

/// The whole picture. Throws AssetError naming `file` when the bytes are no PNG or are damaged.
Image DecodePng(const std::vector<uint8_t>& bytes, const std::string& file);
/// The pixel size from the first kPngHeadBytes. Throws AssetError when they are no PNG header.
void PngSize(const std::vector<uint8_t>& head, const std::string& file, int* width, int* height);

}  // namespace engine::assets
