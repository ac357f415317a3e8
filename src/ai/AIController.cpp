#include "ai/AIController.h"

#include "ai/AIFinderPool.h"
#include "ai/Corvane.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "flight/FlightSystem.h"
#include "weapons/WeaponController.h"

namespace CorvaneKit {

using engine::Vector3;

namespace {
constexpr float kNoBest = 2147483648.0f;  // larger than any distance a scene holds
}

void AIController::Reflect(engine::Fields<AIController>& f) {
  f.Field("TargetTag", &AIController::TargetTag);
  f.Field("Target", &AIController::Target);
  f.Field("TimeToLock", &AIController::TimeToLock);
  f.Field("AttackDirection", &AIController::AttackDirection);
  f.Field("DistanceLock", &AIController::DistanceLock);
  f.Field("DistanceAttack", &AIController::DistanceAttack);
  f.Field("BattlePosition", &AIController::BattlePosition);
  f.Field("CenterOfBattle", &AIController::CenterOfBattle);
  f.Field("FlyDistance", &AIController::FlyDistance);
  f.Field("AIstate", &AIController::AIstate);
  f.Field("WeaponSelected", &AIController::WeaponSelected);
  f.Field("AttackRate", &AIController::AttackRate);
  f.Field("Avoidance", &AIController::Avoidance);
  f.Field("AvoidChackDistance", &AIController::AvoidChackDistance);
  f.Field("AvoidCheckOffset", &AIController::AvoidCheckOffset);
}

void AIController::Start() {
  timetolockcount = engine::Time::time();
  flight = GetComponent<FlightSystem>();
  if (flight) flight->AutoPilot = true;
  timestatetemp = 0;
  if (!CenterOfBattle) CenterOfBattle = engine::FindObjectOfType<BattleCenter>();
}

void AIController::Update() {
  if (!flight) return;
  if (CenterOfBattle) BattlePosition = CenterOfBattle->transform().position();
  TargetBehaviorCal();
  switch (AIstate) {
    case AIState::Idle: idleStep(); break;
    case AIState::Patrol:
      if (!patrolStep()) return;
      break;
    case AIState::Attacking: attackingStep(); break;
    case AIState::TurnPosition: turnPositionStep(); break;
    default: break;  // a state outside 0..3 runs no step; avoidance still runs
  }
  if (!Avoidance) return;
  Vector3 r = avoidDirection();
  if (r == Vector3::zero()) return;
  // Overrides whatever the state step wrote this frame tick.
  flight->FollowTarget = true;
  flight->PositionTarget = transform().position() + r.normalized() * AvoidChackDistance;
}

void AIController::TargetBehaviorCal() {
  // Acts on last frame tick's point; a state step writing it later this tick is not clamped again.
  if (CenterOfBattle && CenterOfBattle->FixedFloor && flight->PositionTarget.y < BattlePosition.y)
    flight->PositionTarget.y = BattlePosition.y;
}

void AIController::idleStep() {
  if (Vector3::Distance(transform().position(), flight->PositionTarget) <= FlyDistance) {
    AIstate = AIState::Patrol;
    timestatetemp = engine::Time::time();
  }
}

bool AIController::patrolStep() {
  const float now = engine::Time::time();
  for (const std::string& tag : TargetTag) {
    if (!Corvane::AIPool) {
      engine::Debug::Log(kMissingRegistryLine);
      return false;
    }
    TargetCollector* list = Corvane::AIPool->FindTargetTag(tag);
    if (!list || list->Targets.empty()) continue;
    float best = kNoBest;
    // By index: firing may spawn objects, but nothing rewrites the list before the registry's tick.
    for (size_t i = 0; i < list->Targets.size(); ++i) {
      engine::GameObject* entry = list->Targets[i].get();
      if (!entry) continue;
      const Vector3 pos = entry->transform().position();
      if (now > timetolockcount + TimeToLock) {
        float d = Vector3::Distance(pos, transform().position());
        if (d < DistanceLock && d < best && !Target && engine::Random::Range(0, 100) >= 81) {
          Target = entry;
          flight->FollowTarget = true;
          AIstate = AIState::Attacking;
          timestatetemp = now;
          WeaponSelected = engine::Random::Range(0, launcherCount());
          best = d;
        }
      }
      // Every live entry is shot at, taken or not: a patrolling pilot fires at what it meets.
      shootTarget(pos);
    }
  }
  return true;
}

void AIController::attackingStep() {
  const float now = engine::Time::time();
  if (Target) {
    Vector3 p = Target->transform().position();
    flight->PositionTarget = p;
    const float giveUp = attacking ? 5.0f : 10.0f;
    if (!shootTarget(p) && now > timestatetemp + giveUp) turnPosition();
  } else {
    AIstate = AIState::Patrol;
    timestatetemp = now;
  }
  leash();
}

void AIController::turnPositionStep() {
  const float now = engine::Time::time();
  if (now > timestatetemp + 7.0f) {
    timestatetemp = now;
    AIstate = AIState::Attacking;
  }
  leash();
  // Once per frame tick, not scaled by time: the point runs ahead and climbs while the state lasts.
  const Vector3 f = transform().forward();
  const float s = flight->Speed;
  Vector3& p = flight->PositionTarget;
  p.x += (f.x + directionTurn.x) * s;
  p.z += (f.z + directionTurn.z) * s;
  p.y += s * 0.5f;
}

void AIController::leash() {
  if (Vector3::Distance(BattlePosition, transform().position()) > FlyDistance) gotoCenter();
}

int AIController::launcherCount() const {
  // No weapon controller counts as no launchers: the draw gives 0 and firing does nothing.
  auto* wc = flight ? flight->WeaponControl.get() : nullptr;
  return wc ? static_cast<int>(wc->WeaponLists.size()) : 0;
}

bool AIController::shootTarget(Vector3 targetPos) {
  const Vector3 pos = transform().position();
  const Vector3 dir = (targetPos - pos).normalized();
  dot = Vector3::Dot(dir, transform().forward());
  const float d = Vector3::Distance(targetPos, pos);
  if (!(d <= DistanceAttack)) {  // also when not comparable
    flight->SpeedUp();
    return true;
  }
  if (dot < AttackDirection) {
    WeaponSelected = engine::Random::Range(0, launcherCount());
    return false;
  }
  attacking = true;
  if (engine::Random::Range(0, 100) <= AttackRate)
    if (auto* wc = flight->WeaponControl.get()) wc->LaunchWeapon(WeaponSelected);
  if (d < DistanceAttack / 3.0f) turnPosition();
  return true;
}

void AIController::turnPosition() {
  float x = static_cast<float>(engine::Random::Range(-2, 1) + 1);
  float y = static_cast<float>(engine::Random::Range(-2, 1) + 1);
  float z = static_cast<float>(engine::Random::Range(-2, 1) + 1);
  directionTurn = {x, y, z};
  AIstate = AIState::TurnPosition;
  timestatetemp = engine::Time::time();
  attacking = false;
}

void AIController::gotoCenter() {
  flight->PositionTarget = BattlePosition;
  timestatetemp = engine::Time::time();
  Target = nullptr;
  AIstate = AIState::Idle;
}

Vector3 AIController::avoidDirection() {
  const engine::Transform& t = transform();
  const Vector3 f = t.forward(), u = t.up(), r = t.right();
  const Vector3 probes[5] = {f + u, f - u, f, f + r, f - r};
  const Vector3 origin = t.position() + f * AvoidCheckOffset;
  // Each probe is cast once, all five in one walk of the scene: the first clear one, in probe
  // order, is the way out.
  const Vector3 dirs[5] = {probes[0].normalized(), probes[1].normalized(), probes[2].normalized(),
                           probes[3].normalized(), probes[4].normalized()};
  bool hit[5];
  engine::Physics::Raycast(origin, dirs, AvoidChackDistance, hit);
  if (!(hit[0] || hit[1] || hit[2] || hit[3] || hit[4])) return Vector3::zero();
  for (int i = 0; i < 5; ++i)
    if (!hit[i]) return probes[i];
  return -f;
}

CORVANE_COMPONENT(AIController)

}  // namespace CorvaneKit
