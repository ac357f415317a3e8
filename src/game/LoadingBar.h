#pragma once
// Progress of a timed wait (the level's loading wait, the menu's loading screen): fills the
// slider on the same object from 0 to 1 over `Duration` seconds of game time since it was shown,
// and writes the percentage into `Label` when one is set.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/UiWidgets.h"

namespace engine {
template <class T>
class Fields;
}

class LoadingBar : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<LoadingBar>& f);

  float Duration = 10;  ///< seconds of game time for a full bar
  engine::Ref<engine::UIText> Label;

  void OnEnable() override;
  void Update() override;

 private:
  double shownAt = 0;
};
