/*
 * Answers size and length questions about named textures and sounds from two places in turn:
 * values recorded at run time, then the asset library. Handles carry only a name, so those with
 * equal names share one recorded value. One mutex guards both tables.
 */
#include "engine/core/Assets.h"

#include <mutex>
#include <unordered_map>

#include "engine/assets/AssetLibrary.h"

namespace engine {

namespace {
struct Size {
  int w, h;
};
struct Recorded {
  std::mutex mutex;
  std::unordered_map<std::string, Size> sizes;
  std::unordered_map<std::string, float> lengths;
};
Recorded& recorded() {
  static Recorded r;
  return r;
}

Size sizeOf(const std::string& name) {
  {
    // This inner block ends the lock before the library is asked, so the mutex is not held during
    // that call.
    Recorded& r = recorded();
    std::lock_guard lock(r.mutex);
    auto it = r.sizes.find(name);
    if (it != r.sizes.end()) return it->second;
  }
  // An empty name skips the library and gives 64 by 64.
  Size s{64, 64};
  if (!name.empty()) assets::AssetLibrary::current().imageSize(name, &s.w, &s.h);
  return s;
}
}  // namespace

int Texture::width() const { return sizeOf(name).w; }
int Texture::height() const { return sizeOf(name).h; }
void Texture::setSize(const std::string& name, int w, int h) {
  Recorded& r = recorded();
  std::lock_guard lock(r.mutex);
  r.sizes[name] = {w, h};
}

float AudioClip::length() const {
  {
    Recorded& r = recorded();
    std::lock_guard lock(r.mutex);
    auto it = r.lengths.find(name);
    if (it != r.lengths.end()) return it->second;
  }
  float s = 1.0f;
  if (!name.empty()) assets::AssetLibrary::current().soundSeconds(name, &s);
  return s;
}
void AudioClip::setLength(const std::string& name, float s) {
  Recorded& r = recorded();
  std::lock_guard lock(r.mutex);
  r.lengths[name] = s;
}

}  // namespace engine
