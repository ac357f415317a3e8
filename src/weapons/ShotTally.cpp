/*
 * Keeps two shot counters in a slot of the World and copies them into the report's stats, as 0
 * when the slot is absent.
 */
#include "weapons/ShotTally.h"

#include <nlohmann/json.hpp>

#include "engine/app/ReportExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace TolmWeaponSystem {

namespace {
[[maybe_unused]] const bool kShotReport = engine::AddReportExtension([](engine::World& world, nlohmann::json& r) {
  const ShotTally* t = world.findSlot<ShotTally>();
  r["stats"]["shots"] = t ? t->all : 0;
  r["stats"]["shots_by_player"] = t ? t->byPlayer : 0;
});
}  // namespace

void CountShot(engine::GameObject& launcher, const engine::GameObject* owner) {
  ShotTally& t = launcher.world().slot<ShotTally>();
  ++t.all;
  // A shot without an owner still counts in the total above.
  if (owner && owner->tag() == "Player") ++t.byPlayer;
}

}  // namespace TolmWeaponSystem
