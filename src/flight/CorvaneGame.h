#pragma once
// Static holder through which the player control, the score keeper and the HUD find each other.
// Set by each behaviour when it is created, never cleared; readers apply the liveness test.
#include "engine/core/Object.h"

namespace CorvaneKit {

class PlayerController;
class GameManager;
class GameUI;

class CorvaneGame {
 public:
  CorvaneGame() = delete;
  static inline engine::Ref<PlayerController> playerController;
  static inline engine::Ref<GameManager> gameManager;
  static inline engine::Ref<GameUI> gameUI;
};

}  // namespace CorvaneKit
