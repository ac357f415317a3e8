// Sky materials by name: the two sky colours (zenith and horizon), the ground haze below the
// horizon, and the sun and ambient light that go with them. The scene's sky material (an
// environment's skybox) picks one; fog takes the horizon colour so distant terrain melts into it.
#pragma once

#include <string_view>
#include <vector>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/gfx_math.h"

namespace engine::window {

struct SkyLook {
  std::string_view name;
  Sky sky;
  SunLight sun;
};

// "sky_default", "sky_day", "sky_morning", "sky_sunset", "sky_overcast", "sky_night",
// "sky_desert", "sky_snow", "sky_space" (with stars).
const std::vector<SkyLook>& SkyMaterials();

// The look for a material name; unknown names get "sky_default".
const SkyLook& FindSkyLook(std::string_view name);

}  // namespace engine::window
