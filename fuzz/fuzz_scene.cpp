// Scene and prefab files through the loader, then a few frames of whatever loaded.
//
// Input: a scene file, optionally followed by prefab files, each after a line "---":
//   {"objects": [{"name": "A", "prefab": "Fuzz1"}]}
//   ---
//   {"name": "Fuzz1", "components": [...]}
// The prefabs are Fuzz1, Fuzz2, … next to the shipped ones, which scenes may also name. Every load
// must end in success or one printable SceneError line; nothing may crash, hang or leak.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetPaths.h"
#include "FuzzSupport.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxPrefabs = 4;

/// An asset folder holding links to the shipped prefabs and the input's own files.
const std::string& assetDir() {
  static const std::string dir = [] {
    std::string d = fuzz::scratchDir() + "/assets";
    fs::create_directories(d + "/prefabs");
    fs::create_directories(d + "/scenes");
    for (auto& e : fs::directory_iterator(std::string(CORVANE_ASSET_DIR) + "/prefabs"))
      fs::create_symlink(e.path(), d + "/prefabs/" + e.path().filename().string());
    std::ofstream(d + "/scenes/build.json") << R"(["fuzz"])";
    return d;
  }();
  return dir;
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = assetDir();
  std::vector<std::string> parts = fuzz::split(std::string_view(reinterpret_cast<const char*>(data), size), "\n---\n");
  for (size_t i = 1; i <= kMaxPrefabs; ++i) {
    const std::string path = dir + "/prefabs/Fuzz" + std::to_string(i) + ".json";
    if (i < parts.size())
      writeFile(path, parts[i]);
    else
      fs::remove(path);
  }
  writeFile(dir + "/scenes/fuzz.json", parts[0]);

  engine::World world;
  world.log.setSink([](std::string_view line) { fuzz::requireOneLine(line, "a log line"); });
  world.scenes().setAssetDir(dir);
  world.random.seed_(1);
  try {
    world.scenes().loadNow("fuzz");
  } catch (const engine::SceneError& e) {
    fuzz::requireOneLine(e.what(), "a scene error");
    return 0;
  }
  // Loaded: a few frames of it, with a reload during play in the middle (the running scene must
  // survive whatever the reload finds).
  for (int frame = 0; frame < 4; ++frame) {
    if (frame == 2) world.scenes().requestLoad("0");
    world.frame(1.0 / 60.0);
  }
  return 0;
}
