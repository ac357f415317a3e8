#pragma once
// The seams between the combat code (weapons, flight) and the HUD and mission flow above it. The
// lower side sees only what is declared here; the upper side fills it in when its behaviours are
// created, so no combat file includes a HUD or mission header.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace TolmWeaponSystem {

// The mission flow (GameController) registers itself here when it is created; combat code reaches
// the mission members it uses only through Current(), which is null when no live mission flow is in
// the scene (test ranges, demo scenes). Callers skip their mission step in that case.
class MissionStatus {
 public:
  virtual ~MissionStatus() = default;

  /// PlayerHealth slider: its value is set to this fraction (unclamped).
  virtual void SetPlayerHealth(float fraction) = 0;
  /// The selected aircraft's full health, the divisor of the slider value.
  virtual int PlayerInitailHealth() const = 0;
  /// Raises failbool: the player's aircraft died.
  virtual void SetFailed() = 0;
  /// Kill bookkeeping for the enemy death hook: Enemieskilled, levelselected, Enemytextfield.
  virtual int Enemieskilled() const = 0;
  virtual void SetEnemieskilled(int kills) = 0;
  virtual int levelselected() const = 0;
  virtual void SetEnemyText(const std::string& text) = 0;

  /// Called by the mission flow when it is created; `owner` is the behaviour whose lifetime
  /// bounds the registration (a destroyed owner reads as no mission).
  static void Register(engine::Behaviour& owner, MissionStatus& status) {
    owner_ = &owner;
    status_ = &status;
  }
  /// The live mission flow, or nullptr.
  static MissionStatus* Current() { return owner_ ? status_ : nullptr; }

 private:
  static inline engine::Ref<engine::Behaviour> owner_;
  static inline MissionStatus* status_ = nullptr;
};

}  // namespace TolmWeaponSystem

namespace CorvaneKit {

class PlayerController;
class GameManager;
class GameUI;

// Static holder through which the player control, the score keeper and the HUD find each other.
// Set by each behaviour when it is created, never cleared; readers apply the liveness test.
class CorvaneGame {
 public:
  CorvaneGame() = delete;
  static inline engine::Ref<PlayerController> playerController;
  static inline engine::Ref<GameManager> gameManager;
  static inline engine::Ref<GameUI> gameUI;
};

/// The target indicator on the player's aircraft as the player set-up sees it: the HUD's
/// Indicator (and its cockpit variant) derive from it, so the marker can find it on its own object.
class TargetIndicator : public engine::Behaviour {};

}  // namespace CorvaneKit
