#pragma once
// Wires deaths to the basic shell's score keeper in the demo scenes: on "OnDead" of its own object,
// the player's aircraft ends the game (GameManager::GameOver) and anything the player killed
// scores (GameManager::AddScore). Without a score keeper in the scene it does nothing.
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

namespace CorvaneKit {

class ScoreOnDead : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<ScoreOnDead>& f);

  int32_t Score = 50;  ///< points for the kill when the player's aircraft made the last hit

  void OnDead();
};

}  // namespace CorvaneKit
