#pragma once
// The AI pilot of an enemy aircraft. It never moves the aircraft: at every frame tick it runs a
// four-state machine (Idle, Patrol, Attacking, TurnPosition) and acts only by writing the flight
// model's autopilot target, asking it to accelerate and firing through the weapon controller.
// Targets come from the target registry; the battle centre bounds where it flies.
#include <limits>
#include <string>
#include <vector>

#include "ai/BattleCenter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/math/Vector3.h"

namespace CorvaneKit {

class FlightSystem;

enum class AIState : int { Idle = 0, Patrol = 1, Attacking = 2, TurnPosition = 3 };

class AIController : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<AIController>& f);

  std::vector<std::string> TargetTag;           ///< tags this pilot fights, searched in list order
  engine::Ref<engine::GameObject> Target;       ///< current target
  float TimeToLock = 0;                         ///< seconds after start before a target may be taken
  float AttackDirection = 0.5f;                 ///< minimum facing dot product for firing
  float DistanceLock = std::numeric_limits<float>::max();  ///< a target must be nearer to be taken
  float DistanceAttack = 300;                   ///< firing range; a third of it is the break-off range
  engine::Vector3 BattlePosition;               ///< centre of the battle area (from CenterOfBattle)
  engine::Ref<BattleCenter> CenterOfBattle;     ///< found at start when not set
  float FlyDistance = 1000;                     ///< leash radius around BattlePosition
  AIState AIstate = AIState::Patrol;
  int WeaponSelected = 0;                       ///< launcher index fired through the controller
  int AttackRate = 80;                          ///< percent: a roll of 0..99 at most this fires
  bool Avoidance = true;
  float AvoidChackDistance = 100;               ///< probe length and avoidance target distance
  float AvoidCheckOffset = 10;                  ///< probes start this far ahead of the aircraft

  void Start() override;
  void Update() override;

  // Read-only views of the run-time state (tests, tools).
  bool isAttacking() const { return attacking; }
  engine::Vector3 turnDirection() const { return directionTurn; }
  float facing() const { return dot; }
  float stateTime() const { return timestatetemp; }

 private:
  bool shootTarget(engine::Vector3 targetPos);
  void turnPosition();
  void gotoCenter();
  engine::Vector3 avoidDirection();
  void TargetBehaviorCal();

  /// False when the frame tick must end here (no registry).
  bool patrolStep();
  void attackingStep();
  void turnPositionStep();
  void idleStep();
  void leash();
  int launcherCount() const;

  float timestatetemp = 0;    ///< when the current state (or attack) began
  float timetolockcount = 0;  ///< when the pilot started
  engine::Ref<FlightSystem> flight;
  bool attacking = false;     ///< had a target in its cone since the last break-off
  engine::Vector3 directionTurn;  ///< break-off side offset, components in {-1, 0, +1}
  float dot = 0;              ///< facing of the last shootTarget call
};

}  // namespace CorvaneKit
