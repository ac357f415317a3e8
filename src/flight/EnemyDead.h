#pragma once
// Death hook of an enemy aircraft: a kill for the player when the player's aircraft made the last
// attributed hit; updates the mission's kill count and its counter text.
#include "flight/FlightOnDead.h"

namespace CorvaneKit {

class EnemyDead : public FlightOnDead {
 public:
  static void Reflect(engine::Fields<EnemyDead>& f);
  void OnDead() override;
};

}  // namespace CorvaneKit
