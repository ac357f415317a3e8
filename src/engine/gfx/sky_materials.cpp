/*
 * Looks up a sky by name in the current asset library and copies its raw floats into the sky and
 * sun halves of one SkyLook.
 */
#include "engine/gfx/sky_materials.h"

#include "engine/assets/AssetLibrary.h"

namespace engine::window {

SkyLook FindSkyLook(std::string_view name) {
  SkyLook l;
  const engine::assets::SkyLookData* d = engine::assets::AssetLibrary::current().sky(name);
  if (!d) return l;
  // Reads exactly three floats, so every array passed in needs at least that many; alpha is always
  // 1.
  auto color = [](const float* c) { return Color{c[0], c[1], c[2], 1}; };
  l.sky.top = color(d->top);
  l.sky.horizon = color(d->horizon);
  l.sky.ground = color(d->ground);
  l.sky.stars = d->stars;
  l.sun.direction = {d->sunDirection[0], d->sunDirection[1], d->sunDirection[2]};
  l.sun.color = color(d->sunColor);
  l.sun.intensity = d->sunIntensity;
  l.sun.ambientSky = color(d->ambientSky);
  l.sun.ambientGround = color(d->ambientGround);
  return l;
}

}  // namespace engine::window
