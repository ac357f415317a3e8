#pragma once
// The ad lab's pause switch: freezes and restores game time so designers and scripts can check
// that the ad break runs in real time.
#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

class AdLabClock : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<AdLabClock>& f);
  void PauseGame();
  void ResumeGame();
};
