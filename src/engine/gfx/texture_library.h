// Pictures by name, from the asset folder's textures (engine/assets): decoded once and kept.
#pragma once

#include <string_view>

#include "engine/assets/ImageFile.h"

namespace engine::window {

using Image = engine::assets::Image;

// The picture; nullptr for an unknown name (or a bad file, told once).
const Image* FindImage(std::string_view name);

}  // namespace engine::window
