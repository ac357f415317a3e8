/*
 * Works out how long an effect lasts and counts elapsed time against it. Begin fixes the length
 * and resets the count; Update then adds each frame's deltaTime, even after the end. Until the
 * first Begin both values are 0, so done() is already true.
 */
#include "extras/EffectTimer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/visual/ParticleSystem.h"
#include "weapons/ObjectPool.h"

namespace extras {

void EffectTimer::Reflect(engine::Fields<EffectTimer>& f) {
  f.Field("MinSeconds", &EffectTimer::MinSeconds);
  f.Field("LoopSeconds", &EffectTimer::LoopSeconds);
  f.Field("Pause", &EffectTimer::Pause);
}

namespace {
// Visits the whole hierarchy, so the longest-running system decides: duration 2 with startLifetime
// 1.5 counts as 3.5 seconds.
void Walk(const engine::GameObject& g, float loopSeconds, float& longest) {
  for (engine::ParticleSystem* p : g.GetComponents<engine::ParticleSystem>())
    longest = std::max(longest, p->loop ? loopSeconds : p->duration + p->startLifetime);
  for (engine::Transform* c : g.transform().children()) Walk(c->gameObject(), loopSeconds, longest);
}
}  // namespace

float EffectTimer::TimerOf(const engine::GameObject& effect, float loopSeconds) {
  if (auto* pool = effect.GetComponent<TolmWeaponSystem::ObjectPool>(); pool && pool->LifeTime > 0) return pool->LifeTime;
  float longest = 0;
  Walk(effect, loopSeconds, longest);
  return longest;
}

void EffectTimer::Begin(const engine::GameObject& effect) {
  // With the default settings, an effect of 0.8 seconds, or one without particles, gets 1.5 + 0.5
  // = 2 seconds. A negative Pause counts as 0.
  seconds_ = std::max(TimerOf(effect, LoopSeconds), MinSeconds) + std::max(0.0f, Pause);
  elapsed_ = 0;
}

void EffectTimer::Update() { elapsed_ += engine::Time::deltaTime(); }

CORVANE_COMPONENT(EffectTimer)

}  // namespace extras
