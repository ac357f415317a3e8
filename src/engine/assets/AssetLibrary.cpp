/*
 * Finds a game's models, pictures, sounds and skies by name and decodes them on demand. The
 * manifest maps each name to a file; it is read once, and decoded pictures, clips, sizes and
 * lengths are then cached per library. Lookups come in two forms: the OrThrow ones and require
 * report bad data as AssetError, while the others go through told, which prints the error once and
 * returns an empty result. Public methods call one another with the lock held, so mutex_ has to
 * let its owner lock it again.
 */
#include "engine/assets/AssetLibrary.h"

#include <nlohmann/json.hpp>

#include <iostream>

#include "engine/assets/AssetRoot.h"

namespace engine::assets {

namespace {

using json = nlohmann::json;

constexpr const char* kManifest = "assets.json";
constexpr const char* kSkies = "config/skies.json";

// Replaces the JSON library's exception with an AssetError naming the file, the one type that told
// catches.
json parse(const AssetSource& src, const char* file) {
  const std::vector<uint8_t> bytes = src.read(file);
  try {
    return json::parse(bytes.begin(), bytes.end());
  } catch (const json::parse_error&) {
    throw AssetError(src.pathOf(file), "not valid JSON");
  }
}

// One library per root string, shared by the whole process. Entries are not removed here, so
// references from at and the current pointer stay valid.
struct Roots {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<AssetLibrary>> byRoot;
  AssetLibrary* current = nullptr;
};
// This mutex is a plain one, unlike the library's own: a function holding it must not call another
// that locks it.
Roots& roots() {
  static Roots r;
  return r;
}

}  // namespace

AssetLibrary::AssetLibrary(std::string root) : source_(std::move(root)) {}

AssetLibrary& AssetLibrary::at(const std::string& root) {
  Roots& r = roots();
  std::lock_guard lock(r.mutex);
  auto& slot = r.byRoot[root];
  if (!slot) slot = std::make_unique<AssetLibrary>(root);
  return *slot;
}

void AssetLibrary::setCurrentRoot(const std::string& root) {
  // Looked up before the lock is taken, because at locks the same mutex.
  AssetLibrary& lib = at(root);
  Roots& r = roots();
  std::lock_guard lock(r.mutex);
  r.current = &lib;
}

// The inner block releases the lock before setCurrentRoot takes it. That call sets the pointer, so
// the second pass returns at once.
AssetLibrary& AssetLibrary::current() {
  {
    Roots& r = roots();
    std::lock_guard lock(r.mutex);
    if (r.current) return *r.current;
  }
  setCurrentRoot(DefaultAssetRoot());
  return current();
}

// Built in a local and stored only when complete: after an error manifest_ stays empty and the
// next call reads the file again. A folder with no manifest gives an empty one, in which no name
// is known.
const AssetLibrary::Manifest& AssetLibrary::manifest() {
  if (manifest_) return *manifest_;
  Manifest m;
  if (source_.exists(kManifest)) {
    const std::string file = source_.pathOf(kManifest);
    const json doc = parse(source_, kManifest);
    if (!doc.is_object()) throw AssetError(file, "expected an object of models, textures and sounds");
    struct Kind {
      const char* key;
      std::map<std::string, Entry, std::less<>>* into;
      const char* folder;
      const char* extension;
      const char* flag;
    };
    const Kind kinds[] = {{"models", &m.models, "models/", ".glb", "glow"},
                          {"textures", &m.textures, "textures/", ".png", "repeat"},
                          {"sounds", &m.sounds, "sounds/", ".wav", "loop"}};
    for (auto& [key, list] : doc.items()) {
      const Kind* kind = nullptr;
      for (const Kind& k : kinds)
        if (key == k.key) kind = &k;
      if (!kind) throw AssetError(file, "unknown key '" + key + "' (known: models, textures, sounds)");
      if (!list.is_object()) throw AssetError(file, "/" + key + ": expected an object of names");
      for (auto& [name, fields] : list.items()) {
        const std::string at = "/" + key + "/" + name;
        if (!fields.is_object()) throw AssetError(file, at + ": expected an object");
        Entry e;
        // The default path comes from the name: a texture "cloud" with no fields is
        // textures/cloud.png. A "file" field replaces the whole path, folder included.
        e.file = kind->folder + name + kind->extension;
        for (auto& [k, v] : fields.items()) {
          if (k == "file" && v.is_string()) {
            e.file = v.get<std::string>();
          } else if (kind->flag && k == kind->flag && v.is_boolean()) {
            // One flag serves three meanings by kind: glow for models, repeat for textures, loop
            // for sounds.
            e.flag = v.get<bool>();
          } else {
            throw AssetError(file, at + "/" + k + ": unknown or mistyped (known: file" +
                                       (kind->flag ? std::string(", ") + kind->flag : std::string()) + ")");
          }
        }
        (*kind->into)[name] = std::move(e);
      }
    }
  }
  manifest_ = std::move(m);
  return *manifest_;
}

const AssetLibrary::Entry* AssetLibrary::find(const std::map<std::string, Entry, std::less<>>& kind, std::string_view name) const {
  auto it = kind.find(name);
  return it == kind.end() ? nullptr : &it->second;
}

// Runs a lookup and turns an AssetError into the empty value of its return type: a null pointer,
// false or nullopt. The name goes into failed_, which most callers test first so that a broken
// file is not read again. A name that is merely unknown returns empty without being recorded.
template <class F>
auto AssetLibrary::told(std::string_view name, F f) -> decltype(f()) {
  try {
    return f();
  } catch (const AssetError& e) {
    // Once per name: a frame that asks again does not print again.
    if (failed_.insert(std::string(name)).second) std::cerr << "corvane: " << e.what() << '\n';
    return decltype(f())();
  }
}

// Checks the named assets ahead of use and throws on the first bad one. Names the manifest lacks
// are skipped without an error. Pictures stay decoded afterwards; sounds leave only their length,
// and models only a mark that they decoded.
void AssetLibrary::require(const AssetUse& use) {
  std::lock_guard lock(mutex_);
  const Manifest& m = manifest();
  for (const std::string& name : use.textures)
    if (find(m.textures, name)) imageOrThrow(name);
  for (const std::string& name : use.sounds) {
    const Entry* e = find(m.sounds, name);
    if (!e || seconds_.count(name)) continue;
    // The length only: most clips play later or never, and decoded now would only take memory.
    const std::vector<uint8_t> bytes = source_.read(e->file);
    seconds_[name] = SoundSeconds(bytes, source_.pathOf(e->file));
  }
  for (const std::string& name : use.models) {
    const Entry* e = find(m.models, name);
    if (!e || checkedModels_.count(name)) continue;
    // Decoded for its errors alone; the mesh is dropped, and model decodes the file again when
    // asked.
    DecodeGlb(source_.read(e->file), source_.pathOf(e->file));
    checkedModels_.insert(name);
  }
}

// The cache holds pointers, so a returned reference survives later additions to the map, but not
// releaseImage for the same name.
const Image& AssetLibrary::imageOrThrow(const std::string& name) {
  std::lock_guard lock(mutex_);
  auto it = images_.find(name);
  if (it != images_.end()) return *it->second;
  const Entry* e = find(manifest().textures, name);
  if (!e) throw AssetError(source_.pathOf(kManifest), "no picture named '" + name + "'");
  auto img = std::make_unique<Image>(DecodePng(source_.read(e->file), source_.pathOf(e->file)));
  img->repeat = e->flag;
  // Kept apart from the picture, so imageSize can still answer after the pixels are released.
  sizes_[name] = {img->width, img->height};
  return *(images_[name] = std::move(img));
}

const SoundClip& AssetLibrary::soundOrThrow(const std::string& name) {
  std::lock_guard lock(mutex_);
  auto it = sounds_.find(name);
  if (it != sounds_.end()) return *it->second;
  const Entry* e = find(manifest().sounds, name);
  if (!e) throw AssetError(source_.pathOf(kManifest), "no sound named '" + name + "'");
  auto clip = std::make_unique<SoundClip>(DecodeSound(source_.read(e->file), source_.pathOf(e->file)));
  clip->loop = e->flag;
  // The decoded clip supplies the length too, which saves soundSeconds from reading the file.
  seconds_[name] = clip->Seconds();
  return *(sounds_[name] = std::move(clip));
}

// Null means unknown or broken. The first call for a good name decodes the file, later ones return
// the cached picture.
const Image* AssetLibrary::image(std::string_view name) {
  std::lock_guard lock(mutex_);
  if (failed_.count(name)) return nullptr;
  return told(name, [&]() -> const Image* {
    if (!find(manifest().textures, name)) return nullptr;
    return &imageOrThrow(std::string(name));
  });
}

// Frees the pixels and ends the life of pointers to them. The next request decodes the file again;
// a name that is not loaded is ignored.
void AssetLibrary::releaseImage(std::string_view name) {
  std::lock_guard lock(mutex_);
  if (auto it = images_.find(name); it != images_.end()) images_.erase(it);
}

// On false the outputs are left untouched. An unseen size comes from the head of the PNG, without
// decoding the pixels.
bool AssetLibrary::imageSize(std::string_view name, int* width, int* height) {
  std::lock_guard lock(mutex_);
  auto it = sizes_.find(name);
  if (it == sizes_.end()) {
    if (failed_.count(name)) return false;
    const bool known = told(name, [&] {
      const Entry* e = find(manifest().textures, name);
      if (!e) return false;
      int w = 0, h = 0;
      PngSize(source_.readHead(e->file, kPngHeadBytes), source_.pathOf(e->file), &w, &h);
      sizes_[std::string(name)] = {w, h};
      return true;
    });
    if (!known) return false;
    // The lambda has just stored the size, so this search succeeds.
    it = sizes_.find(name);
  }
  *width = it->second.first;
  *height = it->second.second;
  return true;
}

const SoundClip* AssetLibrary::sound(std::string_view name) {
  std::lock_guard lock(mutex_);
  if (failed_.count(name)) return nullptr;
  return told(name, [&]() -> const SoundClip* {
    if (!find(manifest().sounds, name)) return nullptr;
    return &soundOrThrow(std::string(name));
  });
}

// Reads the whole file for an unseen length but keeps no clip, so asking for the length does not
// fill the sound cache.
bool AssetLibrary::soundSeconds(std::string_view name, float* seconds) {
  std::lock_guard lock(mutex_);
  auto it = seconds_.find(name);
  if (it == seconds_.end()) {
    if (failed_.count(name)) return false;
    const bool known = told(name, [&] {
      const Entry* e = find(manifest().sounds, name);
      if (!e) return false;
      seconds_[std::string(name)] = SoundSeconds(source_.read(e->file), source_.pathOf(e->file));
      return true;
    });
    if (!known) return false;
    it = seconds_.find(name);
  }
  *seconds = it->second;
  return true;
}

// Answers from the manifest alone, without opening the model, so an unknown name is simply false.
bool AssetLibrary::modelGlows(std::string_view name) {
  std::lock_guard lock(mutex_);
  return told(name, [&] {
    const Entry* e = find(manifest().models, name);
    return e && e->flag;
  });
}

// Nothing is cached: each call reads and decodes the file and hands the caller its own arrays, so
// keep the result rather than ask every frame.
std::optional<MeshArrays> AssetLibrary::model(std::string_view name) {
  std::lock_guard lock(mutex_);
  if (failed_.count(name)) return std::nullopt;
  return told(name, [&]() -> std::optional<MeshArrays> {
    const Entry* e = find(manifest().models, name);
    if (!e) return std::nullopt;
    return DecodeGlb(source_.read(e->file), source_.pathOf(e->file));
  });
}

namespace {
// Names come out in the map's sorted order, not the order of the manifest file.
template <class Map>
std::vector<std::string> keys(const Map& m) {
  std::vector<std::string> out;
  for (const auto& kv : m) out.push_back(kv.first);
  return out;
}
}  // namespace

std::vector<std::string> AssetLibrary::modelNames() {
  std::lock_guard lock(mutex_);
  return keys(manifest().models);
}
std::vector<std::string> AssetLibrary::textureNames() {
  std::lock_guard lock(mutex_);
  return keys(manifest().textures);
}
std::vector<std::string> AssetLibrary::soundNames() {
  std::lock_guard lock(mutex_);
  return keys(manifest().sounds);
}

// Assumes the caller holds the lock. skies_ is set only after every entry has passed, so an error
// leaves no partial list; a missing file counts as an empty list and is not looked for again.
void AssetLibrary::loadSkies() {
  if (skies_) return;
  std::vector<SkyLookData> out;
  if (source_.exists(kSkies)) {
    const std::string file = source_.pathOf(kSkies);
    const json doc = parse(source_, kSkies);
    if (!doc.is_object() || !doc.contains("skies") || !doc["skies"].is_array())
      throw AssetError(file, "expected {\"skies\": [ … ]}");
    for (size_t i = 0; i < doc["skies"].size(); ++i) {
      const json& s = doc["skies"][i];
      // Positions count from 0: a bad "top" in the second sky is reported at /skies/1/top.
      const std::string at = "/skies/" + std::to_string(i);
      if (!s.is_object()) throw AssetError(file, at + ": expected an object");
      SkyLookData d;
      auto vec3 = [&](const char* key, float* into) {
        if (!s.contains(key)) throw AssetError(file, at + ": missing '" + key + "'");
        const json& v = s[key];
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
          throw AssetError(file, at + "/" + key + ": expected [x, y, z]");
        for (int k = 0; k < 3; ++k) into[k] = v[static_cast<size_t>(k)].get<float>();
      };
      auto number = [&](const char* key, float* into, bool required) {
        if (!s.contains(key)) {
          if (required) throw AssetError(file, at + ": missing '" + key + "'");
          // An optional number that is absent keeps the default in SkyLookData; of the fields here
          // only stars may be left out.
          return;
        }
        if (!s[key].is_number()) throw AssetError(file, at + "/" + key + ": expected a number");
        *into = s[key].get<float>();
      };
      if (!s.contains("name") || !s["name"].is_string()) throw AssetError(file, at + ": missing 'name'");
      d.name = s["name"].get<std::string>();
      vec3("top", d.top);
      vec3("horizon", d.horizon);
      vec3("ground", d.ground);
      vec3("sunDirection", d.sunDirection);
      vec3("sunColor", d.sunColor);
      number("sunIntensity", &d.sunIntensity, true);
      vec3("ambientSky", d.ambientSky);
      vec3("ambientGround", d.ambientGround);
      number("stars", &d.stars, false);
      out.push_back(std::move(d));
    }
  }
  skies_ = std::move(out);
}

const std::vector<SkyLookData>& AssetLibrary::skiesOrThrow() {
  std::lock_guard lock(mutex_);
  loadSkies();
  return *skies_;
}

const std::vector<SkyLookData>& AssetLibrary::skies() {
  std::lock_guard lock(mutex_);
  // Gives the failure case something to refer to that outlives the call.
  static const std::vector<SkyLookData> none;
  // The file's path stands in for a name in failed_, so a bad skies file is reported once and then
  // treated as empty.
  if (failed_.count(kSkies)) return none;
  const bool ok = told(kSkies, [&] {
    loadSkies();
    return true;
  });
  return ok ? *skies_ : none;
}

const SkyLookData* AssetLibrary::sky(std::string_view name) {
  const std::vector<SkyLookData>& all = skies();
  for (const SkyLookData& s : all)
    if (s.name == name) return &s;
  // An unknown name falls back to the first sky in the file, so the order there matters; null
  // comes back only when there are no skies.
  return all.empty() ? nullptr : &all.front();
}

}  // namespace engine::assets
