#pragma once
// Shared by the weapon tests: a temporary asset folder for test prefabs, the pool object's JSON,
// and small counting helpers over the scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/World.h"
#include "engine/audio/Audio.h"
#include "support/RenderStep.h"
#include "support/TestWorld.h"

namespace weapons_test {

/// Prefabs written per test into a private folder that the world's loader reads.
struct AssetDir {
  std::filesystem::path root;
  AssetDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = std::filesystem::temp_directory_path() /
           ("corvane-weapons-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "prefabs");
    std::filesystem::create_directories(root / "scenes");
  }
  ~AssetDir() { std::filesystem::remove_all(root); }
  AssetDir(const AssetDir&) = delete;
  AssetDir& operator=(const AssetDir&) = delete;
  void prefab(const std::string& name, const std::string& json) { std::ofstream(root / "prefabs" / (name + ".json")) << json; }
  void use(testing_support::TestWorld& t) const { t.world.scenes().setAssetDir(root.string()); }
};

/// The scene's pool manager and the holder that publishes it.
inline const char* kPoolObject =
    R"({"name":"Pool","components":[{"type":"ObjectPoolManager"},{"type":"WeaponSystemManager"}]})";

/// Active scene objects with this name (clones keep their template's name).
inline int countNamed(engine::World& w, const std::string& name) {
  int n = 0;
  for (engine::GameObject* g : w.objects())
    if (g->name == name && g->activeInHierarchy() && !g->destroyPending()) ++n;
  return n;
}

/// Every scene object with this name, active or parked in the pool.
inline int countAllNamed(engine::World& w, const std::string& name) {
  int n = 0;
  for (engine::GameObject* g : w.objects())
    if (g->name == name && !g->destroyPending()) ++n;
  return n;
}

inline engine::GameObject* firstNamed(engine::World& w, const std::string& name) {
  for (engine::GameObject* g : w.objects())
    if (g->name == name && g->activeInHierarchy() && !g->destroyPending()) return g;
  return nullptr;
}

}  // namespace weapons_test

namespace weapons_test {

/// Collects the clip names of every sound the world is asked to play (read at each render step).
struct SoundLog {
  std::vector<std::string> clips;
  testing_support::RenderStep step;
  explicit SoundLog(engine::World& w)
      : step(w, [this, &w] {
          for (const engine::AudioEvent& e : w.slot<engine::AudioQueue>().events()) clips.push_back(e.clip.name);
        }) {}
  int count(const std::string& clip) const {
    int n = 0;
    for (auto& c : clips)
      if (c == clip) ++n;
    return n;
  }
};

}  // namespace weapons_test
