#include "flight/EnemyDead.h"

#include <string>

#include "flight/FlightSystem.h"
#include "flight/PlayerManager.h"
#include "weapons/MissionStatus.h"

namespace CorvaneKit {

void EnemyDead::Reflect(engine::Fields<EnemyDead>& f) { f.Inherit<FlightOnDead>(); }

void EnemyDead::OnDead() {
  // A crash without an earlier pack hit, or a last hit from an enemy or a vanished owner: no kill.
  engine::GameObject* killer = flight->LatestHit.get();
  if (!killer || !killer->GetComponent<PlayerManager>()) return;
  // Ranges and demo scenes have no mission flow; the kill then has nowhere to go.
  TolmWeaponSystem::MissionStatus* mission = TolmWeaponSystem::MissionStatus::Current();
  if (!mission) return;
  const int kills = mission->Enemieskilled() + 1;
  mission->SetEnemieskilled(kills);
  mission->SetEnemyText(std::to_string(kills) + " / " + std::to_string(mission->levelselected() + 1));
}

CORVANE_COMPONENT(EnemyDead)

}  // namespace CorvaneKit
