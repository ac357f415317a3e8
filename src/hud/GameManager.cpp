/*
 * Keeps the score and kill totals and publishes itself through CorvaneGame::gameManager in Awake,
 * where ScoreOnDead and GameUI pick it up; Start zeroes both totals, and GameOver does nothing
 * when no GameUI is registered.
 */
#include "hud/GameManager.h"

#include "engine/core/Registry.h"
#include "hud/GameUI.h"
#include "weapons/GameSeams.h"

namespace CorvaneKit {

void GameManager::Reflect(engine::Fields<GameManager>& f) {
  f.Field("Score", &GameManager::Score);
  f.Field("Killed", &GameManager::Killed);
  f.Method("AddScore", &GameManager::AddScore);
  f.Method("GameOver", &GameManager::GameOver);
}

void GameManager::Awake() { CorvaneGame::gameManager = this; }

void GameManager::Start() {
  Score = 0;
  Killed = 0;
}

void GameManager::AddScore(int score) {
  Score += score;
  Killed += 1;
}

void GameManager::GameOver() {
  if (CorvaneGame::gameUI) CorvaneGame::gameUI->Mode = 1;
}

CORVANE_COMPONENT(GameManager)

}  // namespace CorvaneKit
