/*
 * Each Update walks from the registered player controller to its FlightSystem, then to the weapon
 * control's current launcher, and copies that launcher's title into the listed texts.
 */
#include "hud/WeaponLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "flight/FlightSystem.h"
#include "flight/PlayerController.h"
#include "hud/WeaponTitle.h"
#include "weapons/GameSeams.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

namespace CorvaneKit {

void WeaponLabel::Reflect(engine::Fields<WeaponLabel>& f) { f.Field("Texts", &WeaponLabel::Texts); }

void WeaponLabel::Update() {
  PlayerController* pc = CorvaneGame::playerController.get();
  const FlightSystem* flight = pc ? pc->GetComponent<FlightSystem>() : nullptr;
  // Every link in the chain may be absent, and a gap anywhere yields null.
  const TolmWeaponSystem::WeaponLauncher* l = flight && flight->WeaponControl ? flight->WeaponControl->GetCurrentWeapon() : nullptr;
  if (!l) return;  // the scene's own caption stays until there is a weapon to name
  const std::string title = WeaponTitle(*l);
  // Empty references are skipped, and a text is written only when its title differs.
  for (const engine::Ref<engine::UIText>& t : Texts)
    if (t && t->text != title) t->text = title;
}

CORVANE_COMPONENT(WeaponLabel)

}  // namespace CorvaneKit
