/*
 * Keeps process-wide tables of texture sizes and clip lengths by name, along with a queue of
 * texture names met in scene data. Handles carry only a name, so equal names share one entry. An
 * entry comes from an explicit setter or, on first demand, from the installed source callback.
 */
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
  // The 64 by 64 fallback is not stored, so an unknown texture is asked for again at the next
  // query and picks up its real size once the source knows it.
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
  // As with sizes, only an answer from the source is stored; the 1 second fallback is not.
  float s = 1.0f;
  if (g_lengthSource && g_lengthSource(name, &s)) clipLengths()[name] = s;
  return s;
}
void AudioClip::setLength(const std::string& name, float s) { clipLengths()[name] = s; }
void AudioClip::setLengthSource(LengthSource source) { g_lengthSource = source; }

namespace {
// Every name ever noted stays in `seen`, so each is reported once however often scenes load.
struct NamedRecord {
  // Guards both containers together, so that two threads noting one name cannot both queue it.
  std::mutex mutex;
  std::unordered_set<std::string> seen;
  std::vector<std::string> pending;
};
NamedRecord& namedRecord() {
  static NamedRecord r;
  return r;
}
}  // namespace

void NamedTextures::note(const std::string& name) {
  NamedRecord& r = namedRecord();
  std::lock_guard lock(r.mutex);
  if (name.empty() || r.seen.count(name)) return;
  r.seen.insert(name);
  r.pending.push_back(name);
}
std::vector<std::string> NamedTextures::take() {
  NamedRecord& r = namedRecord();
  std::lock_guard lock(r.mutex);
  // Empties the queue but leaves seen alone: after noting a, b, a this returns a and b, and noting
  // a again adds nothing.
  return std::exchange(r.pending, {});
}

}  // namespace engine
