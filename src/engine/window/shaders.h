// GLSL bodies of the renderer's three programs (mesh, sky, effects). See gl_program.h for the
// version header and the ES 3.00 rule.
#pragma once

namespace engine::window::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kFxVertex;
extern const char* const kFxFragment;

constexpr int kMaxPointLights = 8;

}  // namespace engine::window::shaders
