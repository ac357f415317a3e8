/*
 * Exposes two registered methods that set the engine's time scale; resuming sets 1, whatever the
 * scale was before the pause.
 */
#include "ads/AdLabClock.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"

void AdLabClock::Reflect(engine::Fields<AdLabClock>& f) {
  f.Method("PauseGame", &AdLabClock::PauseGame);
  f.Method("ResumeGame", &AdLabClock::ResumeGame);
}

void AdLabClock::PauseGame() { engine::Time::setTimeScale(0); }
void AdLabClock::ResumeGame() { engine::Time::setTimeScale(1); }

CORVANE_COMPONENT(AdLabClock)
