#pragma once
// The throttle strip's setting, on the level's controls: at every frame tick the strip's fill
// reaches as far across as the throttle is set (the strip is a slider, so the fill's edge is where
// the finger left it) and its caption gives the percentage, for the player's aircraft of the scene.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/UiWidgets.h"

namespace engine {
template <class T>
class Fields;
}

namespace CorvaneKit {

class ThrottleGauge : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<ThrottleGauge>& f);

  engine::Ref<engine::UIImage> Fill;  ///< fillAmount = throttle setting, 0..1
  engine::Ref<engine::UIText> Label;  ///< "THROTTLE 45%"
  std::string Caption = "THROTTLE";

  void Update() override;
  /// The player's throttle setting, 0..1 (0 without a player).
  static float setting();
};

}  // namespace CorvaneKit
