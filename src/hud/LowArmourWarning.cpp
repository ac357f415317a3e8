#include "hud/LowArmourWarning.h"

#include "engine/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/Gui.h"
#include "engine/input/Vibration.h"
#include "flight/FlightSystem.h"
#include "hud/FightHudStyle.h"
#include "weapons/GameSeams.h"

namespace CorvaneKit {

void LowArmourWarning::Reflect(engine::Fields<LowArmourWarning>& f) {
  f.Field("Threshold", &LowArmourWarning::Threshold);
  f.Field("Sound", &LowArmourWarning::Sound);
  f.Field("VibrateSeconds", &LowArmourWarning::VibrateSeconds);
  f.Field("Colour", &LowArmourWarning::Colour);
  f.Field("FontSize", &LowArmourWarning::FontSize);
}

void LowArmourWarning::Start() {
  flight = gameObject().GetComponentInParent<FlightSystem>();  // on the aircraft or a child of it
  startHealth_ = flight ? flight->HP : 0;
}

float LowArmourWarning::armour() const {
  // The mission's full health of the selected aircraft where there is one (what the armour bar
  // divides by); otherwise the hit points the aircraft started with.
  const TolmWeaponSystem::MissionStatus* mission = TolmWeaponSystem::MissionStatus::Current();
  const int full = mission && mission->PlayerInitailHealth() > 0 ? mission->PlayerInitailHealth() : startHealth_;
  if (!flight || full <= 0) return 1;
  return static_cast<float>(flight->HP) / static_cast<float>(full);
}

void LowArmourWarning::Update() {
  const bool low = flight && flight->HP > 0 && armour() <= Threshold;
  if (low && !low_) {
    if (Sound) engine::AudioSource::PlayClipAtPoint(Sound, transform().position());
    if (VibrateSeconds > 0) engine::Vibration::Vibrate(VibrateSeconds, 1.0f);
  }
  low_ = low;
}

void LowArmourWarning::OnGUI() {
  if (!low_ || !fighthud::blinkOn(engine::Time::time())) return;
  const float u = fighthud::unit();
  // Just under the armour bar, the thing it warns about.
  engine::GUI::Label({26 * u, 56 * u, 414 * u, 32 * u}, "LOW ARMOUR", fighthud::textStyle(FontSize, Colour, engine::TextAnchor::MiddleLeft));
}

CORVANE_COMPONENT(LowArmourWarning)

}  // namespace CorvaneKit
