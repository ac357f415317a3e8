/*
 * Turns rises in the mission's kill count into a timed popup. Start takes the current count as the
 * baseline, Update compares each new reading with it and stamps the popup's time and kill total,
 * and OnGUI draws from those two values until showing() turns false.
 */
#include "hud/KillPopup.h"

#include <algorithm>
#include <string>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "hud/FightHudStyle.h"
#include "weapons/GameSeams.h"

namespace CorvaneKit {

void KillPopup::Reflect(engine::Fields<KillPopup>& f) {
  f.Field("CoinsPerKill", &KillPopup::CoinsPerKill);
  f.Field("Seconds", &KillPopup::Seconds);
  f.Field("FontSize", &KillPopup::FontSize);
  f.Field("Colour", &KillPopup::Colour);
}

void KillPopup::Start() {
  // Kills carried over from a continued mission were celebrated before.
  if (const auto* mission = TolmWeaponSystem::MissionStatus::Current()) seen_ = mission->Enemieskilled();
}

void KillPopup::Update() {
  const auto* mission = TolmWeaponSystem::MissionStatus::Current();
  if (!mission) return;
  const int now = mission->Enemieskilled();
  // A negative seen_ means there was no mission at Start, so the first reading only sets the
  // baseline.
  if (seen_ >= 0 && now > seen_) {
    // A second kill while the popup shows adds to it.
    popupKills_ = (showing() ? popupKills_ : 0) + (now - seen_);
    // A new stamp restarts both the growth and the full display time.
    popupTime_ = engine::Time::time();
  }
  // Stored even when the count falls, so after a drop from 5 to 0 the next kill shows again.
  seen_ = now;
}

bool KillPopup::showing() const {
  const float age = engine::Time::time() - popupTime_;
  return age >= 0 && age < Seconds;
}

void KillPopup::OnGUI() {
  if (!showing()) return;
  const float age = engine::Time::time() - popupTime_;
  // Grows in over 0.15 s, holds, fades over the last 0.5 s.
  const float grow = std::min(1.0f, 0.6f + age / 0.15f * 0.4f);
  // With Seconds at 2.5 and an age of 2.25, this gives 0.25 / 0.5, half opacity.
  const float fade = std::clamp((Seconds - age) / 0.5f, 0.0f, 1.0f);
  const float u = fighthud::unit();
  const float cx = static_cast<float>(engine::Screen::width()) * 0.5f, top = 116 * u;  // under the objective line
  const float w = 520 * u, h = 42 * u;
  engine::GUI::setColor({1, 1, 1, fade});
  const std::string title = popupKills_ > 1 ? std::to_string(popupKills_) + " ENEMIES DOWN" : "ENEMY DOWN";
  engine::GUI::Label({cx - w * 0.5f, top, w, h}, title, fighthud::textStyle(FontSize * grow, engine::Color{1, 1, 1, 1}));
  engine::GUI::Label({cx - w * 0.5f, top + h, w, h * 0.8f}, "+" + std::to_string(CoinsPerKill * popupKills_) + " COINS",
                     fighthud::textStyle(FontSize * 0.8f * grow, Colour));
}

CORVANE_COMPONENT(KillPopup)

}  // namespace CorvaneKit
