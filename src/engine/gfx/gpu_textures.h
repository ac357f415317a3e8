// GL textures of the generated images, uploaded on first use and kept until Shutdown. The GUI
// draws them by their GL name; sizes are the images' pixel sizes.
#pragma once

#include "engine/gfx/gl_api.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/gfx/texture_library.h"

namespace engine::window {

struct GpuTexture {
  GLuint id = 0;
  int width = 0;
  int height = 0;
};

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The library texture by name (needs a current GL context); id 0 for an unknown name.
  GpuTexture Get(std::string_view name);
  // Uploads an image made elsewhere under a name of its own, replacing an earlier one.
  GpuTexture Put(std::string_view name, const Image& image);
  void Shutdown();

 private:
  std::unordered_map<std::string, GpuTexture> textures_;
};

GpuTexture UploadImage(const Image& image);

}  // namespace engine::window
