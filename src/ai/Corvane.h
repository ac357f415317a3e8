#pragma once
// Static holder through which AI pilots and turrets reach the scene's target registry.
#include "engine/core/Object.h"

namespace CorvaneKit {

class AIFinderPool;

class Corvane {
 public:
  Corvane() = delete;
  /// The registry of the current scene: set by a registry before its first frame tick, never
  /// cleared. Readers apply the liveness test, so a registry of an unloaded scene reads as absent.
  static engine::Ref<AIFinderPool> AIPool;
};

}  // namespace CorvaneKit

namespace CorvaneKit {

/// What a pilot or turret writes to the log, at every frame tick, when the scene has no registry.
inline constexpr const char* kMissingRegistryLine =
    "Need AIManager placed in this scene, please go to Corvane/Prefabs/Game/AIManager and placing AIManager "
    "prefab to the scene";

}  // namespace CorvaneKit
