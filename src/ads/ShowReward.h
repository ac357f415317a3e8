#pragma once
// A text notice of the SDK's initialisation and of each rewarded-video outcome. It takes every
// outcome that reaches "reward" while it is in the scene, so it belongs where neither the mission
// flow nor the menu waits for a video.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/UiWidgets.h"

namespace engine {
template <class T>
class Fields;
}

class ShowReward : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<ShowReward>& f);
  engine::Ref<engine::UIText> Result;

  void Start() override;
  void Update() override;
  /// Reached 10 s after each outcome; leaves the notice as it is.
  void ClearText();

 private:
  bool sdkinitialize = false;
};
