// PNG screenshots of the frame just rendered (read back from the back buffer before the swap).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::window {

// Reads the bound framebuffer's colour (w x h from the bottom-left) as RGBA rows from the top.
std::vector<uint8_t> ReadPixelsTopDown(int width, int height);

// Writes the current back buffer to `path` as PNG. False, with a reason in *error, when the file
// cannot be written.
bool SaveScreenshot(const std::string& path, int width, int height, std::string* error);

}  // namespace engine::window
