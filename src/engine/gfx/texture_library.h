// Pictures by name, from the asset folder's textures (engine/assets): decoded once and kept until
// the GPU has its own copy.
#pragma once

#include <string_view>

#include "engine/assets/ImageFile.h"

namespace engine::window {

using Image = engine::assets::Image;

// The picture; nullptr for an unknown name (or a bad file, told once).
const Image* FindImage(std::string_view name);

// Lets go of the picture's pixels (a texture holds them now); FindImage decodes it again.
void ReleaseImage(std::string_view name);

}  // namespace engine::window
