#pragma once
// Where a run finds its asset folder (scenes, prefabs, models, textures, sounds, config) unless
// the command line names another.
#include <string>

namespace engine::assets {

/// The default asset folder: the installed one beside the running program (an installed game,
/// `cmake --install`), else the one this build was configured with (the source tree's assets/, or
/// "/assets" in the browser's packed file system).
std::string DefaultAssetRoot();

}  // namespace engine::assets
