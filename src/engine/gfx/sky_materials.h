// Sky materials by name, from the asset folder's sky looks (config/skies.json): the two sky colours
// (zenith and horizon), the ground haze below the horizon, and the sun and ambient light that go
// with them. The scene's sky material (an environment's skybox) picks one; fog takes the horizon
// colour so distant terrain melts into it.
#pragma once

#include <string_view>

#include "engine/gfx/draw_list.h"

namespace engine::window {

struct SkyLook {
  Sky sky;
  SunLight sun;
};

// The look for a material name; unknown names get the folder's default (its first look), and a
// folder without looks the renderer's defaults.
SkyLook FindSkyLook(std::string_view name);

}  // namespace engine::window
