/*
 * Shows the player's throttle as a fill amount and a rounded percentage, both taken from one
 * reading per Update so they agree.
 */
#include "hud/ThrottleGauge.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "flight/FlightSystem.h"
#include "flight/PlayerController.h"
#include "weapons/GameSeams.h"

namespace CorvaneKit {

void ThrottleGauge::Reflect(engine::Fields<ThrottleGauge>& f) {
  f.Field("Fill", &ThrottleGauge::Fill);
  f.Field("Label", &ThrottleGauge::Label);
  f.Field("Caption", &ThrottleGauge::Caption);
}

// With no player controller, or none with a FlightSystem beside it, the gauge reads 0.
float ThrottleGauge::setting() {
  PlayerController* pc = CorvaneGame::playerController.get();
  const FlightSystem* flight = pc ? pc->GetComponent<FlightSystem>() : nullptr;
  if (!flight) return 0;
  const float t = flight->throttle();
  // A NaN would pass through clamp unchanged and reach lround, so non-finite values become 0
  // first.
  return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
}

void ThrottleGauge::Update() {
  const float t = setting();
  if (Fill) Fill->fillAmount = t;
  if (Label) {
    // Rounds to the nearest whole percent: 0.456 gives 46%.
    std::string text = Caption + " " + std::to_string(static_cast<int>(std::lround(t * 100.0f))) + "%";
    if (Label->text != text) Label->text = std::move(text);
  }
}

CORVANE_COMPONENT(ThrottleGauge)

}  // namespace CorvaneKit
