/*
 * The timer and a direct call both end in Load, which cancels the pending call and then loads the
 * scene.
 */
#include "extras/LoadSceneAfter.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/scene/SceneLoader.h"

namespace extras {

void LoadSceneAfter::Reflect(engine::Fields<LoadSceneAfter>& f) {
  f.Field("Scene", &LoadSceneAfter::Scene);
  f.Field("Delay", &LoadSceneAfter::Delay);
  f.Method("Load", &LoadSceneAfter::Load);
}

void LoadSceneAfter::Start() { Invoke("Load", std::max(0.0f, Delay)); }

void LoadSceneAfter::Load() {
  // Called early, this keeps the timer from firing Load again.
  CancelInvoke("Load");
  engine::SceneManager::LoadScene(Scene);
}

CORVANE_COMPONENT(LoadSceneAfter)

}  // namespace extras
