#pragma once
// The weapon set of one vehicle: collects the launchers in its hierarchy, hands them the enemy
// tags and crosshair setting, keeps exactly one active and fires or cycles it on request.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "weapons/TagList.h"

namespace TolmWeaponSystem {

class WeaponLauncher;

class WeaponController : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<WeaponController>& f);

  TagList TargetTag{"Enemy"};  ///< handed to every launcher (the same array)
  std::vector<engine::Ref<WeaponLauncher>> WeaponLists;  ///< filled from the hierarchy at creation
  int CurrentWeapon = 0;
  bool ShowCrosshair = true;   ///< copied into every launcher before the first frame

  /// Selects weapon `index` (unconditionally) and fires it when that entry exists.
  void LaunchWeapon(int index);
  /// Fires the selected weapon when it exists.
  void LaunchWeapon();
  /// Selects the next weapon, wrapping to the first, and activates it at once.
  void SwitchWeapon();
  /// The selected launcher, or nullptr.
  WeaponLauncher* GetCurrentWeapon() const;
  /// Shows or hides every renderer in `weapon` and its active descendants.
  void HideWeapon(engine::GameObject* weapon, bool show);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  WeaponLauncher* entry(int index) const;
};

}  // namespace TolmWeaponSystem
