// GLSL bodies of the renderer's programs (meshes with and without point lights, sky,
// sun, effects). See gl_program.h for the version header and the ES 3.00 rule.
#pragma once

namespace engine::window::shaders {

// Meshes lit by the sun per vertex, after "#define LIGHT_INTERPOLATION flat" (faceted meshes, a face
// at a time) or "... smooth" (other meshes); after "#define POINT_LIGHTS" too, with up to
// kMaxPointLights added per pixel.
extern const char* const kSunlitVertex;
extern const char* const kSunlitFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;       // the gradient and the sun's glow
extern const char* const kSkyStarsFragment;  // and a star field
extern const char* const kSunVertex;
extern const char* const kSunFragment;
extern const char* const kFxVertex;
extern const char* const kFxFragment;

constexpr int kMaxPointLights = 8;

}  // namespace engine::window::shaders
