// The HUD's extra generated textures (markers and blips per kind of target, the demo menu's
// logo). They join the texture library's table, so the same names work headless and windowed.
#pragma once

#include <vector>

#include "engine/gfx/texture_library.h"

namespace engine::window {

// "marker_ground", "marker_air", "marker_hud", "radar_blip_far", "radar_blip_ground", "radar_bg_clear",
// "logo_demo".
const std::vector<TextureEntry>& HudTextureTable();

/// The radar's round map (fill, two range rings, cross, rim) at the given opacities: the classic
/// background and the lighter one that lets blips drawn beneath it show through.
Image RadarDisc(float fillAlpha, float lineAlpha, float rimAlpha);

}  // namespace engine::window
