#pragma once
// A physical blast: pushes every rigid body within a radius and plays a blast sound, at every
// enable (so a pooled blast re-plays each time it is spawned). Deals no damage.
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"

namespace engine {
class Collider;
}

namespace TolmWeaponSystem {

class Explosion : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<Explosion>& f);

  int Force = 0;
  int Radius = 0;  ///< world units
  std::vector<engine::AudioClip> Sounds;

  void OnEnable() override;

 private:
  std::vector<engine::Collider*> hits_;  ///< kept, so a pooled blast does not allocate
};

}  // namespace TolmWeaponSystem
