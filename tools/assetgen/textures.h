// The game's pictures as painters: RGBA, white with alpha where the GUI colour tints them (the HUD
// draws most at their own pixel size), full colour for the ad creatives.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace assetgen {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // row-major from the top row, 4 bytes per pixel
  bool repeat = false;        // meant to be sampled with wrap-around (tiled ladders)

  uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

using ImageGenerator = Image (*)();

struct TextureEntry {
  std::string_view name;
  ImageGenerator generate;
};

// Every picture: the HUD's, the menus', the house ad creatives'.
const std::vector<TextureEntry>& TextureTable();
const std::vector<TextureEntry>& HudTextureTable();
const std::vector<TextureEntry>& AdTextureTable();
const std::vector<TextureEntry>& ControlTextureTable();

/// The radar's round map (fill, two range rings, cross, rim) at the given opacities.
Image RadarDisc(float fillAlpha, float lineAlpha, float rimAlpha);
/// The app's icon (launchers, the web page's manifest, the desktop's menus), `size` pixels square.
Image AppIcon(int size);

}  // namespace assetgen
