#pragma once
// The player's choice of touch steering, "drag" (the finger's motion steers) or "stick" (a fixed
// anchor: the finger's offset from where it came down steers, and holding it keeps turning),
// kept in the saved "Steering" setting. On the level's READY panel it offers the choice until the
// player has made one; in a settings screen it stays and switches between the two. The label,
// when set, names the current mode (on the level's controls it says how to steer, and so does the
// touch entry of a device hint beside it).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/UiWidgets.h"

namespace engine {
template <class T>
class Fields;
}

class SteeringChoice : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<SteeringChoice>& f);

  /// Hide the choice once the player has made one (the READY panel); false keeps it (settings).
  bool OnlyUntilChosen = true;
  engine::Ref<engine::UIText> Label;
  std::string DragText = "STEERING: DRAG";
  std::string StickText = "STEERING: STICK";

  void OnEnable() override;

  void SteerByDrag();
  void SteerByStick();
  void ToggleSteering();

 private:
  void choose(int mode);
  void show(int mode);
};
