/*
 * Shows the saved touch steering mode and lets the player change it. Enabling the component reads
 * the setting and either hides the object or shows the mode, while the three button handlers all
 * go through choose(). That saves the mode, hands it to a live player controller and refreshes the
 * texts, whereas show() changes texts only.
 */
#include "game/SteeringChoice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "flight/PlayerController.h"
#include "hud/DeviceHint.h"
#include "progress/SavedProgress.h"
#include "weapons/GameSeams.h"

void SteeringChoice::Reflect(engine::Fields<SteeringChoice>& f) {
  f.Field("OnlyUntilChosen", &SteeringChoice::OnlyUntilChosen);
  f.Field("Label", &SteeringChoice::Label);
  f.Field("DragText", &SteeringChoice::DragText);
  f.Field("StickText", &SteeringChoice::StickText);
  f.Method("SteerByDrag", &SteeringChoice::SteerByDrag);
  f.Method("SteerByStick", &SteeringChoice::SteerByStick);
  f.Method("ToggleSteering", &SteeringChoice::ToggleSteering);
}

void SteeringChoice::OnEnable() {
  const int mode = progress::Read(progress::Steering);
  if (OnlyUntilChosen && mode != progress::steering::Unchosen) {
    gameObject().SetActive(false);
    return;
  }
  show(mode);
}

void SteeringChoice::SteerByDrag() { choose(progress::steering::Drag); }

void SteeringChoice::SteerByStick() { choose(progress::steering::Stick); }

void SteeringChoice::ToggleSteering() {
  // Anything but Stick toggles to Stick, so an Unchosen setting, which show() words as drag, also
  // becomes Stick on the first press.
  choose(progress::Read(progress::Steering) == progress::steering::Stick ? progress::steering::Drag
                                                                          : progress::steering::Stick);
}

void SteeringChoice::choose(int mode) {
  progress::Write(progress::Steering, mode);
  // An aircraft already flying takes the new mode at once; one not started yet reads the setting.
  if (auto& pc = CorvaneKit::CorvaneGame::playerController) pc->StickSteering = mode == progress::steering::Stick;
  show(mode);
  // Hiding comes last, once the mode is saved and the texts are set.
  if (OnlyUntilChosen) gameObject().SetActive(false);
}

void SteeringChoice::show(int mode) {
  if (mode == progress::steering::Unchosen && OnlyUntilChosen) return;  // the label asks the question
  // Unchosen gets here only with OnlyUntilChosen off, and then reads as DragText.
  const std::string& text = mode == progress::steering::Stick ? StickText : DragText;
  if (Label) Label->text = text;
  // A hint that follows the device in use says this for touch.
  if (auto* hint = GetComponent<CorvaneKit::DeviceHint>()) hint->Touch = text;
}

CORVANE_COMPONENT(SteeringChoice)
