#include "game/SteeringChoice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "flight/PlayerController.h"
#include "progress/SavedProgress.h"
#include "weapons/GameSeams.h"

void SteeringChoice::Reflect(engine::Fields<SteeringChoice>& f) {
  f.Field("OnlyUntilChosen", &SteeringChoice::OnlyUntilChosen);
  f.Field("Label", &SteeringChoice::Label);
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
  choose(progress::Read(progress::Steering) == progress::steering::Stick ? progress::steering::Drag
                                                                          : progress::steering::Stick);
}

void SteeringChoice::choose(int mode) {
  progress::Write(progress::Steering, mode);
  // An aircraft already flying takes the new mode at once; one not started yet reads the setting.
  if (auto& pc = CorvaneKit::CorvaneGame::playerController) pc->StickSteering = mode == progress::steering::Stick;
  show(mode);
  if (OnlyUntilChosen) gameObject().SetActive(false);
}

void SteeringChoice::show(int mode) {
  if (Label) Label->text = mode == progress::steering::Stick ? "STEERING: STICK" : "STEERING: DRAG";
}

CORVANE_COMPONENT(SteeringChoice)
