// Generated RGBA textures by name. Pictures are white with alpha so that the GUI colour tints them;
// their pixel sizes are chosen for the HUD, which draws most textures at their own size.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::window {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // row-major from the top row, 4 bytes per pixel
  bool repeat = false;        // sampled with wrap-around (tiled ladders); clamped otherwise

  uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

using ImageGenerator = Image (*)();

struct TextureEntry {
  std::string_view name;
  ImageGenerator generate;
  /// Known size of a large picture, so start-up can record it without painting it (0 = paint).
  int width = 0;
  int height = 0;
};

// "crosshair", "crosshair_in", "lock_frame", "lock_frame_locked", "target_marker",
// "radar_bg", "radar_blip", "radar_compass", "horizon_line", "height_ladder",
// "icon_gun", "icon_missile", "icon_ray", "logo", "sound_on", "sound_off", "white", and the HUD's
// extra textures of hud_textures.h.
const std::vector<TextureEntry>& TextureTable();

// The image by name, generated once; nullptr for an unknown name.
const Image* FindImage(std::string_view name);

}  // namespace engine::window
