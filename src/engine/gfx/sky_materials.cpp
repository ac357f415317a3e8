#include "engine/gfx/sky_materials.h"

namespace engine::window {

namespace {

SkyLook Look(std::string_view name, Color top, Color horizon, Color ground, Vec3 sunDir, Color sunColor,
             float sunIntensity, Color ambientSky, Color ambientGround) {
  SkyLook l;
  l.name = name;
  l.sky.top = top;
  l.sky.horizon = horizon;
  l.sky.ground = ground;
  l.sun.direction = sunDir;
  l.sun.color = sunColor;
  l.sun.intensity = sunIntensity;
  l.sun.ambientSky = ambientSky;
  l.sun.ambientGround = ambientGround;
  return l;
}

// Black space with a star field and a hard white sun.
SkyLook Space() {
  SkyLook l = Look("sky_space", {0.0f, 0.0f, 0.015f}, {0.01f, 0.012f, 0.03f}, {0.01f, 0.012f, 0.03f}, {0.5f, -0.4f, 0.75f},
                   {1.0f, 0.98f, 0.95f}, 1.25f, {0.12f, 0.13f, 0.18f}, {0.06f, 0.06f, 0.08f});
  l.sky.stars = 1.0f;
  return l;
}

}  // namespace

const std::vector<SkyLook>& SkyMaterials() {
  static const std::vector<SkyLook> looks = {
      Look("sky_default", {0.22f, 0.42f, 0.75f}, {0.68f, 0.76f, 0.86f}, {0.36f, 0.38f, 0.36f}, {0.4f, -0.6f, 0.6f},
           {1.0f, 0.96f, 0.88f}, 1.0f, {0.42f, 0.48f, 0.58f}, {0.25f, 0.23f, 0.20f}),
      Look("sky_day", {0.16f, 0.38f, 0.78f}, {0.62f, 0.74f, 0.88f}, {0.34f, 0.37f, 0.34f}, {0.2f, -0.85f, 0.45f},
           {1.0f, 0.98f, 0.92f}, 1.05f, {0.44f, 0.50f, 0.60f}, {0.26f, 0.24f, 0.21f}),
      Look("sky_morning", {0.30f, 0.45f, 0.72f}, {0.90f, 0.78f, 0.66f}, {0.40f, 0.37f, 0.33f}, {-0.7f, -0.35f, 0.6f},
           {1.0f, 0.85f, 0.65f}, 0.95f, {0.46f, 0.46f, 0.52f}, {0.28f, 0.23f, 0.18f}),
      Look("sky_sunset", {0.18f, 0.20f, 0.42f}, {0.98f, 0.55f, 0.30f}, {0.30f, 0.22f, 0.20f}, {0.8f, -0.15f, 0.55f},
           {1.0f, 0.62f, 0.35f}, 0.85f, {0.38f, 0.32f, 0.42f}, {0.26f, 0.18f, 0.14f}),
      Look("sky_overcast", {0.52f, 0.56f, 0.60f}, {0.74f, 0.76f, 0.78f}, {0.40f, 0.41f, 0.40f}, {0.1f, -0.9f, 0.3f},
           {0.80f, 0.82f, 0.85f}, 0.55f, {0.58f, 0.60f, 0.63f}, {0.30f, 0.30f, 0.29f}),
      Look("sky_night", {0.01f, 0.02f, 0.06f}, {0.08f, 0.11f, 0.20f}, {0.04f, 0.05f, 0.07f}, {-0.3f, -0.7f, 0.6f},
           {0.45f, 0.52f, 0.75f}, 0.35f, {0.10f, 0.12f, 0.20f}, {0.05f, 0.05f, 0.07f}),
      Look("sky_desert", {0.25f, 0.48f, 0.78f}, {0.92f, 0.84f, 0.70f}, {0.58f, 0.50f, 0.38f}, {0.3f, -0.8f, 0.5f},
           {1.0f, 0.93f, 0.80f}, 1.15f, {0.50f, 0.50f, 0.52f}, {0.36f, 0.30f, 0.22f}),
      Look("sky_snow", {0.35f, 0.52f, 0.78f}, {0.85f, 0.89f, 0.95f}, {0.70f, 0.72f, 0.76f}, {0.5f, -0.5f, 0.7f},
           {1.0f, 0.97f, 0.94f}, 0.9f, {0.56f, 0.60f, 0.68f}, {0.42f, 0.43f, 0.46f}),
      Space(),
  };
  return looks;
}

const SkyLook& FindSkyLook(std::string_view name) {
  for (const SkyLook& l : SkyMaterials())
    if (l.name == name) return l;
  return SkyMaterials().front();
}

}  // namespace engine::window
