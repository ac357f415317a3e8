#pragma once
// A muzzle or blast light that fades out, full again at every enable (pool reuse). The weapon
// namespace's own class; the flight namespace has another of the same name, so scene data names
// this one "TolmWeaponSystem.FlashLight".
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"

namespace TolmWeaponSystem {

class FlashLight : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<FlashLight>& f);

  float LightMult = 2.0f;  ///< intensity lost per second

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  float intensityTemp = 0;  ///< the light's intensity at creation
};

}  // namespace TolmWeaponSystem
