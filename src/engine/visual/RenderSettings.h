#pragma once
// Scene-wide rendering settings the renderer reads.
#include "engine/core/Assets.h"

namespace engine {

/// Scene-wide rendering settings of the current world: the sky material and fog.
struct RenderSettings {
  static Material skybox();
  static void setSkybox(const Material& m);
  static bool fog();
  static void setFog(bool on);
};

}  // namespace engine
