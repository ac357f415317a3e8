/*
 * Ties the player's aircraft to its controller and indicator, and feeds the run report. Awake
 * records the marker in the static lastSeen, OnDestroy adds the final hit points, and the report
 * callback reads the live marker or, once it is gone, that saved value.
 */
#include "flight/PlayerManager.h"

#include <nlohmann/json.hpp>

#include "engine/app/ReportExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "flight/PlayerController.h"
#include "weapons/DamageManager.h"
#include "weapons/GameSeams.h"

namespace CorvaneKit {

void PlayerManager::Reflect(engine::Fields<PlayerManager>& f) {
  f.Field("PlayerControl", &PlayerManager::PlayerControl);
  f.Field("Indicate", &PlayerManager::Indicate);
}

void PlayerManager::Awake() {
  PlayerControl = GetComponent<PlayerController>();
  // A cockpit jet keeps the third-person indicator switched off beside its cockpit display.
  for (TargetIndicator* i : gameObject().GetComponents<TargetIndicator>())
    if (!Indicate || (i->enabled() && !Indicate->enabled())) Indicate = i;
  // A later marker replaces this record and resets the saved hit points to 0.
  lastSeen = PlayerSighting{&gameObject().world(), this, 0};
}

void PlayerManager::OnDestroy() {
  // Only the marker recorded last may write, so an older one being destroyed cannot overwrite its
  // hit points.
  if (lastSeen.marker.get() != this) return;
  if (auto* holder = GetComponent<TolmWeaponSystem::DamageManager>()) lastSeen.hpAtDestroy = holder->HP;
}

namespace {
// "player": {"hp", "alive"} whenever this run's scene had a player marker.
[[maybe_unused]] const bool kPlayerReport = engine::AddReportExtension([](engine::World& world, nlohmann::json& r) {
  const PlayerSighting& seen = PlayerManager::lastSeen;
  // Skips a record left by another world.
  if (seen.world != &world) return;
  if (PlayerManager* marker = seen.marker.get()) {
    auto* holder = marker->GetComponent<TolmWeaponSystem::DamageManager>();
    const int hp = holder ? holder->HP : 0;
    // Without a holder, hp reads 0 yet the player still counts as alive while its object is
    // active.
    const bool alive = marker->gameObject().activeInHierarchy() && !marker->gameObject().destroyPending() &&
                       (!holder || hp > 0);
    r["player"] = {{"hp", hp}, {"alive", alive}};
  } else {
    r["player"] = {{"hp", seen.hpAtDestroy}, {"alive", false}};
  }
});
}  // namespace

CORVANE_COMPONENT(PlayerManager)
CORVANE_COMPONENT(Plane_Player)
CORVANE_COMPONENT(Plane_AI)

}  // namespace CorvaneKit
