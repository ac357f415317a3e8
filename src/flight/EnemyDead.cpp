#include "flight/EnemyDead.h"

#include <climits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/ReportExtensions.h"
#include "engine/core/World.h"
#include "flight/FlightSystem.h"
#include "flight/PlayerManager.h"
#include "weapons/GameSeams.h"

namespace CorvaneKit {

namespace {
// Kills credited to the player in this run (a slot of the World), for the report
// ("stats"/"kills_by_player"), so ranges and demo scenes without a mission flow can still be
// balanced.
struct KillTally {
  int kills = 0;
  double firstKillTime = -1;  ///< game time of the first kill, -1 before it
};

[[maybe_unused]] const bool kKillReport = engine::AddReportExtension([](engine::World& world, nlohmann::json& r) {
  const KillTally* tally = world.findSlot<KillTally>();
  r["stats"]["kills_by_player"] = tally ? tally->kills : 0;
  r["stats"]["first_kill_time"] = tally && tally->kills > 0 ? nlohmann::json(tally->firstKillTime) : nlohmann::json();
});
}  // namespace

void EnemyDead::Reflect(engine::Fields<EnemyDead>& f) { f.Inherit<FlightOnDead>(); }

void EnemyDead::OnDead() {
  // A crash without an earlier pack hit, or a last hit from an enemy or a vanished owner: no kill.
  engine::GameObject* killer = flight->LatestHit.get();
  if (!killer || !killer->GetComponent<PlayerManager>()) return;
  KillTally& tally = gameObject().world().slot<KillTally>();
  if (tally.kills++ == 0) tally.firstKillTime = gameObject().world().time.time;
  // Ranges and demo scenes have no mission flow; the kill then has nowhere to go.
  TolmWeaponSystem::MissionStatus* mission = TolmWeaponSystem::MissionStatus::Current();
  if (!mission) return;
  // A carried count read from the store may already be at the top of the range.
  const int kills = mission->Enemieskilled() < INT_MAX ? mission->Enemieskilled() + 1 : INT_MAX;
  mission->SetEnemieskilled(kills);
  mission->SetEnemyText(std::to_string(kills) + " / " + std::to_string(mission->levelselected() + 1));
}

CORVANE_COMPONENT(EnemyDead)

}  // namespace CorvaneKit
