#pragma once
// The player marker: its presence marks the player's aircraft (the camera rig follows it, the
// enemy death hook credits a kill only when the last hit's owner carries it).
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class Fields;
class World;
}

namespace CorvaneKit {

class PlayerController;
class TargetIndicator;

class PlayerManager;

struct PlayerSighting {
  const engine::World* world = nullptr;
  engine::Ref<PlayerManager> marker;
  int hpAtDestroy = 0;
};

class PlayerManager : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<PlayerManager>& f);

  engine::Ref<PlayerController> PlayerControl;  ///< on the same object, looked up at creation
  engine::Ref<TargetIndicator> Indicate;  ///< the target indicator on the same object, looked up at creation

  void Awake() override;
  void OnDestroy() override;

  /// For the run report's "player" block: the last marker created, in which world, and the hit
  /// points it had when it was destroyed.
  static inline PlayerSighting lastSeen;
};

/// Empty markers; nothing looks for them.
class Plane_Player : public engine::Behaviour {};
class Plane_AI : public engine::Behaviour {};

}  // namespace CorvaneKit
