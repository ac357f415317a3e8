#include "engine/assets/AssetRoot.h"

#include "engine/core/AssetPaths.h"

namespace engine::assets {

std::string DefaultAssetRoot() { return CORVANE_ASSET_DIR; }

}  // namespace engine::assets
