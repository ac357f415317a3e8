/*
 * Uploads RGBA images as GL textures and keeps them by name. Get fills the table from the image
 * library on first use, Put adds or replaces an entry, and both hand out plain copies of the GL
 * name, which the cache still owns. Shutdown or a replacing Put leaves earlier copies naming a
 * deleted texture.
 */
#include "engine/gfx/gpu_textures.h"

namespace engine::window {

GpuTexture UploadImage(const Image& img) {
  GpuTexture t;
  // Needs exactly four bytes per pixel, counted in size_t so that large sizes do not overflow int;
  // otherwise the id stays 0.
  if (img.width <= 0 || img.height <= 0 || img.rgba.size() != static_cast<size_t>(img.width) * img.height * 4)
    return t;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  // Only level 0 is uploaded, and GL's default minifying filter would need mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = img.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glBindTexture(GL_TEXTURE_2D, 0);
  t.width = img.width;
  t.height = img.height;
  return t;
}

TextureCache::~TextureCache() { Shutdown(); }

GpuTexture TextureCache::Get(std::string_view name) {
  auto it = textures_.find(std::string(name));
  if (it != textures_.end()) return it->second;
  const Image* img = FindImage(name);
  if (!img) return {};
  GpuTexture t = UploadImage(*img);
  textures_[std::string(name)] = t;
  // The driver copied the pixels; a cache made again (a new context) decodes the file again.
  if (t.id) ReleaseImage(name);
  return t;
}

GpuTexture TextureCache::Put(std::string_view name, const Image& image) {
  auto it = textures_.find(std::string(name));
  if (it != textures_.end()) {
    glDeleteTextures(1, &it->second.id);
    textures_.erase(it);
  }
  GpuTexture t = UploadImage(image);
  if (t.id) textures_[std::string(name)] = t;
  return t;
}

void TextureCache::Shutdown() {
  for (auto& [name, t] : textures_) glDeleteTextures(1, &t.id);
  textures_.clear();
}

}  // namespace engine::window
