// The house ad network's creatives by name: "ad_brand", "ad_jet", "ad_level_canyon",
// "ad_level_arctic". Part of the texture table.
#pragma once

#include <vector>

#include "engine/gfx/texture_library.h"

namespace engine::window {

const std::vector<TextureEntry>& AdTextureTable();

}  // namespace engine::window
