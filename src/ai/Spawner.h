#pragma once
// A spawn-point marker: hides its designer mesh in play and spawns nothing itself.
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"

namespace CorvaneKit {

class Spawner : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<Spawner>& f);

  /// Half-width of a second spawn rule that nothing in the game drives; kept for scene data.
  int radian = 0;

  void Start() override;
};

}  // namespace CorvaneKit
