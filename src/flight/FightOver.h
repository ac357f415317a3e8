#pragma once
// Rides on the player's wreck: in a scene without a mission flow (ranges, the dogfight), the fight
// ends plainly when the player's jet goes down. It says so on screen and in the log, and after
// `StopAfter` seconds of game time it freezes the game. With a mission flow or a score keeper present
// it does nothing: they show their own game-over screens.
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

namespace CorvaneKit {

class FightOver : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<FightOver>& f);

  std::string Message = "Your jet is down";
  float StopAfter = 3;

  void Start() override;
  void OnGUI() override;
  void Stop();

 private:
  bool showing = false;
};

}  // namespace CorvaneKit
