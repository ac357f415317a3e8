/*
 * Drives a turret from Update: without a live target it only searches, otherwise it turns, fires
 * and then checks how long the target has been held. A target found in one frame tick is therefore
 * first aimed at in a later one. The search depends on Corvane::AIPool, where a tag nobody has
 * asked for yet gives no list on the first request.
 */
#include "ai/AILook.h"

#include "ai/AIFinderPool.h"
#include "ai/Corvane.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "weapons/WeaponController.h"

namespace CorvaneKit {

using engine::Vector3;

void AILook::Reflect(engine::Fields<AILook>& f) {
  f.Field("TargetTag", &AILook::TargetTag);
  f.Field("RandomDelay", &AILook::RandomDelay);
}

void AILook::Start() {
  delay = engine::Random::Range(0.0f, RandomDelay);
  weapon = GetComponent<TolmWeaponSystem::WeaponController>();
}

void AILook::Update() {
  // Measured from the start of game time, not from this turret's start.
  if (engine::Time::time() < delay) return;
  if (!target) {
    search();
    return;
  }
  const Vector3 d = target->transform().position() - transform().position();
  engine::Transform& t = transform();
  // The blend factor is frame time times 3: at 0.02 s the turret covers about 6 percent of the
  // remaining turn, so it slows as it nears the aim.
  t.setRotation(engine::Quaternion::Lerp(t.rotation(), engine::Quaternion::LookRotation(d, Vector3::up()),
                                         engine::Time::deltaTime() * 3.0f));
  // Tested on the facing after this tick's turn; 0.9 is the cosine of about 26 degrees.
  if (Vector3::Dot(d.normalized(), t.forward()) > 0.9f && weapon) weapon->LaunchWeapon(indexWeapon);
  if (engine::Time::time() > timeAIattack + 3.0f) target = nullptr;
}

void AILook::search() {
  const float now = engine::Time::time();
  for (const std::string& tag : TargetTag) {
    if (!Corvane::AIPool) {
      engine::Debug::Log(kMissingRegistryLine);
      return;
    }
    TargetCollector* list = Corvane::AIPool->FindTargetTag(tag);
    if (!list || list->Targets.empty()) continue;
    // The best distance restarts per tag: the nearest entry of the last tag that had one wins.
    float best = 2147483648.0f;
    for (const auto& ref : list->Targets) {
      engine::GameObject* entry = ref.get();
      if (!entry) continue;
      float dist = Vector3::Distance(entry->transform().position(), transform().position());
      if (dist < best) {
        target = entry;
        if (weapon) indexWeapon = engine::Random::Range(0, static_cast<int>(weapon->WeaponLists.size()));
        timeAIattack = now;
        best = dist;
      }
    }
  }
}

CORVANE_COMPONENT(AILook)

}  // namespace CorvaneKit
