#pragma once
// Turns a hit-scan shot toward its launcher's locked target whenever the shot is enabled.
#include "weapons/WeaponBase.h"

namespace TolmWeaponSystem {

class RayShootAimBot : public WeaponBase {
 public:
  static void Reflect(engine::Fields<RayShootAimBot>& f) { f.Inherit<WeaponBase>(); }
  void OnEnable() override;
};

}  // namespace TolmWeaponSystem
