#include "engine/core/Assets.h"

#include <mutex>
#include <utility>
#include <unordered_map>
#include <unordered_set>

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
Texture::SizeSource g_sizeSource = nullptr;
AudioClip::LengthSource g_lengthSource = nullptr;

Size sizeOf(const std::string& name) {
  auto it = textureSizes().find(name);
  if (it != textureSizes().end()) return it->second;
  Size s{64, 64};
  if (g_sizeSource && g_sizeSource(name, &s.w, &s.h)) textureSizes()[name] = s;
  return s;
}
}  // namespace

int Texture::width() const { return sizeOf(name).w; }
int Texture::height() const { return sizeOf(name).h; }
void Texture::setSize(const std::string& name, int w, int h) { textureSizes()[name] = {w, h}; }
void Texture::setSizeSource(SizeSource source) { g_sizeSource = source; }

float AudioClip::length() const {
  auto it = clipLengths().find(name);
  if (it != clipLengths().end()) return it->second;
  float s = 1.0f;
  if (g_lengthSource && g_lengthSource(name, &s)) clipLengths()[name] = s;
  return s;
}
void AudioClip::setLength(const std::string& name, float s) { clipLengths()[name] = s; }
void AudioClip::setLengthSource(LengthSource source) { g_lengthSource = source; }

namespace {
// Every name ever noted stays in `seen`, so each is reported once however often scenes load.
struct NamedRecord {
  std::mutex mutex;
  std::unordered_set<std::string> seenTextures, seenClips;
  NamedAssets pending;
};
NamedRecord& namedRecord() {
  static NamedRecord r;
  return r;
}
void noteNamed(const std::string& name, bool texture) {
  NamedRecord& r = namedRecord();
  std::lock_guard lock(r.mutex);
  auto& seen = texture ? r.seenTextures : r.seenClips;
  if (name.empty() || seen.count(name)) return;
  seen.insert(name);
  (texture ? r.pending.textures : r.pending.clips).push_back(name);
}
}  // namespace

void NamedAssets::noteTexture(const std::string& name) { noteNamed(name, true); }
void NamedAssets::noteClip(const std::string& name) { noteNamed(name, false); }
NamedAssets NamedAssets::take() {
  NamedRecord& r = namedRecord();
  std::lock_guard lock(r.mutex);
  return std::exchange(r.pending, {});
}

}  // namespace engine
