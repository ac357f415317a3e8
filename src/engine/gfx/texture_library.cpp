/*
 * Forwards picture lookups and releases to whichever asset library is current at the call, keeping
 * no state here.
 */
#include "engine/gfx/texture_library.h"

#include "engine/assets/AssetLibrary.h"

namespace engine::window {

const Image* FindImage(std::string_view name) { return engine::assets::AssetLibrary::current().image(name); }

void ReleaseImage(std::string_view name) { engine::assets::AssetLibrary::current().releaseImage(name); }

}  // namespace engine::window
