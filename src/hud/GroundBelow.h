#pragma once
// The ground of the scene as it is now: the level switches one of several environments on at
// start, so a terrain found earlier may have been switched off since.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/terrain/Terrain.h"

namespace CorvaneKit::fighthud {

inline engine::Terrain* groundBelow(engine::Ref<engine::Terrain>& cache) {
  if (!cache || !cache->gameObject().activeInHierarchy()) cache = engine::FindObjectOfType<engine::Terrain>();
  return cache.get();
}

}  // namespace CorvaneKit::fighthud
