#pragma once
// The asset names a scene's data uses, recorded while it loads so the loader can check their files
// before the scene starts: a damaged file stops the run at its start, not when first drawn.
#include <string>
#include <vector>

namespace engine::assets {

struct AssetUse {
  std::vector<std::string> textures, sounds, models;
};

/// While one lives, names read on this thread are added to its AssetUse (loads nest: the innermost
/// records).
class AssetUseRecorder {
 public:
  explicit AssetUseRecorder(AssetUse& into);
  ~AssetUseRecorder();
  AssetUseRecorder(const AssetUseRecorder&) = delete;
  AssetUseRecorder& operator=(const AssetUseRecorder&) = delete;

  static void texture(const std::string& name);
  static void sound(const std::string& name);
  static void model(const std::string& name);

 private:
  AssetUse* previous_;
};

}  // namespace engine::assets
