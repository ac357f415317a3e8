// Sound clips by name, from the asset folder's sounds (engine/assets): decoded on first play and kept.
#pragma once

#include <string_view>

#include "engine/assets/SoundFile.h"

namespace engine::window {

using SoundClip = engine::assets::SoundClip;

// The clip; nullptr for an unknown name (or a bad file, told once).
const SoundClip* FindSound(std::string_view name);

}  // namespace engine::window
