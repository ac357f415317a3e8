#pragma once
// The basic shell's score keeper: points and kills of the current scene. Every AddScore counts as
// one kill; GameOver switches the basic HUD to its game-over screen.
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

namespace CorvaneKit {

class GameManager : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<GameManager>& f);

  int32_t Score = 0;
  int32_t Killed = 0;

  void AddScore(int score);
  void GameOver();

  void Awake() override;
  void Start() override;
};

}  // namespace CorvaneKit
