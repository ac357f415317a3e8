#pragma once
// The start menu of the demo scenes, all in the immediate-mode GUI: a logo, four buttons that
// each load one demo scene by name, and a credit line along the bottom. Keeps no state.
#include <optional>

#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/gui/Gui.h"

namespace engine {
template <class T>
class Fields;
}

namespace CorvaneKit {

class Mainmeu : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<Mainmeu>& f);

  std::optional<engine::GUISkin> skin;  ///< the menu's look; the engine's default skin when unset
  engine::Texture Logo;                  ///< required; drawn at its own pixel size

  void OnGUI() override;
};

}  // namespace CorvaneKit
