#pragma once
// The basic shell's immediate-mode HUD: kills, score, armour, the current weapon's icon and
// ammunition or reload progress, a key help line; Escape pauses. The pause and game-over screens
// offer resume, restart and a way back to the demo menu ("Mainmenu").
#include <cstdint>
#include <optional>

#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/gui/Gui.h"

namespace engine {
template <class T>
class Fields;
}
namespace TolmWeaponSystem {
class WeaponController;
}

namespace CorvaneKit {

class GameUI : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<GameUI>& f);

  std::optional<engine::GUISkin> skin;  ///< the HUD's look, when set
  engine::Texture Logo;     ///< on the pause and game-over screens
  int32_t Mode = 0;         ///< 0 playing, 1 game over, 2 paused; anything else draws nothing

  /// The button operations, by name (scripts and retained buttons may call them too).
  void Resume();
  void Restart();
  void MainMenu();

  void Awake() override;
  void Start() override;
  void OnGUI() override;

 private:
  void drawPlaying();
  void drawScreen(const char* title);
  void releasePlayer();

  engine::Ref<TolmWeaponSystem::WeaponController> weapon;
};

}  // namespace CorvaneKit
