/*
 * Remembers the light's starting intensity once, restores it at each enable and lowers it every
 * frame; an object without a Light is left alone.
 */
#include "weapons/FlashLight.h"

#include "engine/core/Time.h"
#include "engine/visual/Light.h"

namespace TolmWeaponSystem {

void FlashLight::Reflect(engine::Fields<FlashLight>& f) { f.Field("LightMult", &FlashLight::LightMult); }

// Must run before the first OnEnable, which would otherwise restore 0.
void FlashLight::Awake() {
  if (auto* light = GetComponent<engine::Light>()) intensityTemp = light->intensity;
}

void FlashLight::OnEnable() {
  if (auto* light = GetComponent<engine::Light>()) light->intensity = intensityTemp;
}

void FlashLight::Update() {
  // Scaling by frame time makes the fade independent of frame rate: at LightMult 2, intensity 3 is
  // down to 2 after half a second.
  if (auto* light = GetComponent<engine::Light>()) light->intensity -= LightMult * engine::Time::deltaTime();
}

// Registered under its qualified name: "FlashLight" is the flight namespace's class.
[[maybe_unused]] static const bool registered = engine::Registry::get().add<FlashLight>("TolmWeaponSystem.FlashLight");

}  // namespace TolmWeaponSystem
