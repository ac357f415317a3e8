#pragma once
// Marks the centre of the battle area; AI pilots keep near it and, with FixedFloor, above it.
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"

namespace CorvaneKit {

class BattleCenter : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<BattleCenter>& f);

  /// Pilots raise their target position to at least this object's height.
  bool FixedFloor = true;
};

}  // namespace CorvaneKit
