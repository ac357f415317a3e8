#pragma once
// A flash that fades: the light's intensity drops by LightMult per second, and starts full again
// whenever the object is enabled (also when the pool hands it out again).
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"

namespace CorvaneKit {

class FlashLight : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<FlashLight>& f);

  float LightMult = 2;  ///< intensity lost per second

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  float lightIntenTmp = 0;  ///< intensity at creation
};

}  // namespace CorvaneKit
