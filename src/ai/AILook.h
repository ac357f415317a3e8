#pragma once
// The turret look: a gun that only turns. After its own random delay it takes the nearest target
// from the registry, turns toward it, fires while the target is inside a narrow cone, and gives the
// target up after 3 seconds to search again.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"

namespace TolmWeaponSystem {
class WeaponController;
}

namespace CorvaneKit {

class AILook : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<AILook>& f);

  std::vector<std::string> TargetTag{"Enemy"};
  float RandomDelay = 10;  ///< seconds of game time: upper bound of the start delay

  void Start() override;
  void Update() override;

  // Read-only views of the run-time state (tests, tools).
  engine::GameObject* currentTarget() const { return target.get(); }
  float startDelay() const { return delay; }
  int weaponIndex() const { return indexWeapon; }

 private:
  void search();

  int indexWeapon = 0;
  engine::Ref<engine::GameObject> target;
  engine::Ref<TolmWeaponSystem::WeaponController> weapon;
  float timeAIattack = 0;  ///< when the current target was taken
  float delay = 0;         ///< game time before which the turret does nothing
};

}  // namespace CorvaneKit
