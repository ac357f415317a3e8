/*
 * Passes a clip's name on to whichever asset library is current at the call.
 */
#include "engine/audio/mixer/sound_library.h"

#include "engine/assets/AssetLibrary.h"

namespace engine::window {

const SoundClip* FindSound(std::string_view name) { return engine::assets::AssetLibrary::current().sound(name); }

}  // namespace engine::window
