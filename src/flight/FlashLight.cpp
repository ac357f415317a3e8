/*
 * Awake records the light's intensity, OnEnable restores it and Update lowers it. The record must
 * come first, or enabling would write 0.
 */
#include "flight/FlashLight.h"

#include "engine/core/Time.h"
#include "engine/visual/Light.h"

namespace CorvaneKit {

void FlashLight::Reflect(engine::Fields<FlashLight>& f) { f.Field("LightMult", &FlashLight::LightMult); }

void FlashLight::Awake() {
  if (auto* l = GetComponent<engine::Light>()) lightIntenTmp = l->intensity;
}

void FlashLight::OnEnable() {
  if (auto* l = GetComponent<engine::Light>()) l->intensity = lightIntenTmp;
}

void FlashLight::Update() {
  // Scaled by frame time: at 2 per second, an intensity of 3 reaches 0 after 1.5 s.
  if (auto* l = GetComponent<engine::Light>()) l->intensity -= LightMult * engine::Time::deltaTime();
}

CORVANE_COMPONENT(FlashLight)

}  // namespace CorvaneKit
