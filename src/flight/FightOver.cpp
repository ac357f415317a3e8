/*
 * Start decides once whether this component takes part. If it does, it shows the message and
 * schedules Stop by name; otherwise the flag stays false and OnGUI draws nothing.
 */
#include "flight/FightOver.h"

#include "engine/app/Application.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "weapons/GameSeams.h"

namespace CorvaneKit {

void FightOver::Reflect(engine::Fields<FightOver>& f) {
  f.Field("Message", &FightOver::Message);
  f.Field("StopAfter", &FightOver::StopAfter);
  f.Method("Stop", &FightOver::Stop);
}

void FightOver::Start() {
  // A mission flow or a score keeper shows its own game-over screen.
  if (TolmWeaponSystem::MissionStatus::Current() || CorvaneGame::gameManager) return;
  showing = true;
  gameObject().world().log.write("The player's jet is down: the fight is over");
  Invoke("Stop", StopAfter);
}

// Halts game time; the flag stays set, so the message is still drawn.
void FightOver::Stop() { engine::Time::setTimeScale(0); }

void FightOver::OnGUI() {
  if (!showing) return;
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  // The text is centred in a band 60 high that starts at 40% of the screen height, 432 on a 1080
  // screen.
  engine::GUI::Label({0, h * 0.4f, w, 60}, Message, engine::GUISkin::centred(36, engine::TextAnchor::MiddleCenter));
}

CORVANE_COMPONENT(FightOver)

}  // namespace CorvaneKit
