#pragma once
// The fire button's caption follows the selected weapon: at every frame tick each listed text
// shows the player's selected weapon ("CANNON", "MISSILE RACK"), so "Change Weapons" and the
// weapon key show what they chose.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/UiWidgets.h"

namespace engine {
template <class T>
class Fields;
}

namespace CorvaneKit {

class WeaponLabel : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<WeaponLabel>& f);

  std::vector<engine::Ref<engine::UIText>> Texts;  ///< e.g. each aircraft's fire-button caption

  void Update() override;
};

}  // namespace CorvaneKit
