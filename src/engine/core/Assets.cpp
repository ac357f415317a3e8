#include "engine/core/Assets.h"

#include <unordered_map>

namespace engine {

namespace {
struct Size {
  int w, h;
};
std::unordered_map<std::string, Size>& textureSizes() {
  static std::unordered_map<std::string, Size> m;
  return m;
}
std::unordered_map<std::string, float>& clipLengths() {
  static std::unordered_map<std::string, float> m;
  return m;
}
}  // namespace

int Texture::width() const {
  auto it = textureSizes().find(name);
  return it == textureSizes().end() ? 64 : it->second.w;
}
int Texture::height() const {
  auto it = textureSizes().find(name);
  return it == textureSizes().end() ? 64 : it->second.h;
}
void Texture::setSize(const std::string& name, int w, int h) { textureSizes()[name] = {w, h}; }

float AudioClip::length() const {
  auto it = clipLengths().find(name);
  return it == clipLengths().end() ? 1.0f : it->second;
}
void AudioClip::setLength(const std::string& name, float s) { clipLengths()[name] = s; }

}  // namespace engine
