#pragma once
// Death hook of the player's aircraft: nothing to do here; the mission flow learns of the death
// through the hit-point holder's fail flag.
#include "flight/FlightOnDead.h"

namespace CorvaneKit {

class PlayerDead : public FlightOnDead {
 public:
  static void Reflect(engine::Fields<PlayerDead>& f);
  void OnDead() override {}
};

}  // namespace CorvaneKit
