#pragma once
// A small headless context for tests: a fresh world, scenes from JSON text or the asset folder,
// and fixed 1/60 s frames like the headless runner.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

namespace testing_support {

class TestWorld {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  TestWorld(int width = 1280, int height = 720) {
    world.screen.setLogical(width, height);
    world.log.setSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  // The world outlives `lines` (members go in reverse order) and may still log while it tears
  // down its objects.
  ~TestWorld() { world.log.setSink({}); }

  /// Builds objects from a scene JSON text; throws engine::SceneError.
  void load(const std::string& json) { world.scenes().loadFromText(json, "test.json"); }
  /// Loads a scene from the asset folder by name (replacing the current one).
  void loadScene(const std::string& name) { world.scenes().loadNow(name); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(kFrame);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

  engine::GameObject* find(const std::string& name) { return world.Find(name); }
  int logCount(const std::string& line) const { return world.log.count(line); }
  bool logged(const std::string& fragment) const {
    for (auto& l : lines)
      if (l.find(fragment) != std::string::npos) return true;
    return false;
  }

  engine::World world;
  std::vector<std::string> lines;
};

}  // namespace testing_support
