#include "engine/gfx/screenshot.h"

#include "engine/gfx/gl_api.h"
#include <stb/stb_image_write.h>

#include <cstring>

namespace engine::window {

std::vector<uint8_t> ReadPixelsTopDown(int width, int height) {
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
  if (width <= 0 || height <= 0) return px;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL rows start at the bottom; PNG rows at the top.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = px.data() + y * row;
    uint8_t* b = px.data() + (height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  return px;
}

bool SaveScreenshot(const std::string& path, int width, int height, std::string* error) {
  if (width <= 0 || height <= 0) {
    if (error) *error = "nothing to capture: the drawable is empty";
    return false;
  }
  std::vector<uint8_t> px = ReadPixelsTopDown(width, height);
  // The back buffer's alpha is whatever blending left there; a screenshot is opaque.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  if (!stbi_write_png(path.c_str(), width, height, 4, px.data(), width * 4)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace engine::window
