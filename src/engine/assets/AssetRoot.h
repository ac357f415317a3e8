#pragma once
// Where a run finds its asset folder (scenes, prefabs, models, textures, sounds, config) unless
// the command line names another.
#include <string>

namespace engine::assets {

/// The default asset folder: the one this build was configured with.
std::string DefaultAssetRoot();

}  // namespace engine::assets
