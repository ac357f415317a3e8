#include "hud/ScoreOnDead.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "flight/PlayerManager.h"
#include "hud/GameManager.h"
#include "weapons/DamageManager.h"
#include "weapons/GameSeams.h"

namespace CorvaneKit {

void ScoreOnDead::Reflect(engine::Fields<ScoreOnDead>& f) {
  f.Field("Score", &ScoreOnDead::Score);
  f.Method("OnDead", &ScoreOnDead::OnDead);
}

void ScoreOnDead::OnDead() {
  GameManager* game = CorvaneGame::gameManager.get();
  if (!game) return;
  if (GetComponent<PlayerManager>()) {
    game->GameOver();
    return;
  }
  // A crash or a hit from anyone but the player scores nothing, as the mission's kill count does.
  auto* holder = GetComponent<TolmWeaponSystem::DamageManager>();
  engine::GameObject* killer = holder ? holder->LatestHit.get() : nullptr;
  if (killer && killer->GetComponent<PlayerManager>()) game->AddScore(Score);
}

CORVANE_COMPONENT(ScoreOnDead)

}  // namespace CorvaneKit
