#pragma once
// A headless scene with the pool manager and WeaponSystemManager, plus templates built in code.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/TrailRenderer.h"
#include "support/TestWorld.h"
#include "weapons/ObjectPool.h"
#include "weapons/ObjectPoolManager.h"
#include "weapons/WeaponSystem.h"

namespace pool_test {

struct PoolScene {
  testing_support::TestWorld t;

  explicit PoolScene(bool withManager = true, bool started = true) {
    if (withManager)
      t.load(R"({"objects":[{"name":"Pool","components":[{"type":"ObjectPoolManager"},{"type":"WeaponSystemManager"}]}]})");
    if (started) t.frames(1);  // the manager's list exists from its first tick
  }

  TolmWeaponSystem::ObjectPoolManager& pool() { return *TolmWeaponSystem::WeaponSystem::Pool; }

  /// A template with an ObjectPool (LifeTime as given), a renderer, a particle system and a trail.
  engine::GameObject* pooledTemplate(const std::string& name, float lifeTime, bool withPool = true) {
    engine::GameObject* g = t.world.CreateTemplate(name);
    g->AddComponent<engine::MeshRenderer>();
    g->AddComponent<engine::ParticleSystem>()->playOnAwake = false;
    g->AddComponent<engine::TrailRenderer>()->time = 0.5f;
    if (withPool) g->AddComponent<TolmWeaponSystem::ObjectPool>()->LifeTime = lifeTime;
    g->transform().setLocalScale({2, 2, 2});
    return g;
  }

  static TolmWeaponSystem::ObjectPool& poolOf(engine::GameObject* g) { return *g->GetComponent<TolmWeaponSystem::ObjectPool>(); }
  static bool live(engine::GameObject* g) { return g->activeSelf() && poolOf(g).Active; }
};

}  // namespace pool_test
