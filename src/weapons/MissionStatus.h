#pragma once
// The seam between combat code and the level's mission flow. The mission flow (GameController)
// registers itself here when it is created; combat code reaches the mission members it uses only
// through Current(), which is null when no live mission flow is in the scene (test ranges, demo
// scenes). Callers skip their mission step in that case.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace TolmWeaponSystem {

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
