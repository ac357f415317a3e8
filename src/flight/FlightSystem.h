#pragma once
// The arcade flight model of every aircraft. At each physics tick it turns the rigid body toward
// a commanded attitude (mainRot) and sets its velocity to nose × speed plus a sink term. The
// attitude comes from control rates (player) or from a steering point chasing PositionTarget
// (autopilot, AI). Hit points and death come from the DamageManager base.
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "weapons/DamageManager.h"

namespace TolmWeaponSystem {
class WeaponController;
}

namespace CorvaneKit {

class FlightSystem : public TolmWeaponSystem::DamageManager {
 public:
  static void Reflect(engine::Fields<FlightSystem>& f);

  float AccelerationSpeed = 0.5f;  ///< throttle: MoveSpeed lerps toward SpeedMax by Δ × this
  float Speed = 50;                ///< base cruise speed, units per second
  float SpeedMax = 60;             ///< what MoveSpeed approaches under throttle
  float RotationSpeed = 10;        ///< how fast the body turns toward mainRot
  float SpeedTakeoff = 40;         ///< speed scale: N = VelocitySpeed / (2 × SpeedTakeoff)
  float SpeedPitch = 2;            ///< degrees per physics tick per unit of vertical input
  float SpeedRoll = 3;             ///< degrees per physics tick per unit of horizontal input
  float SpeedYaw = 1;              ///< yaw growth per second of turn input 1
  float DampingTarget = 10;        ///< autopilot: how fast the steering point follows the target
  bool AutoPilot = false;
  float VelocitySpeed = 0;         ///< current forward speed; written only here
  bool SimpleControl = false;
  bool FollowTarget = false;
  engine::Vector3 PositionTarget;  ///< world point the autopilot steers toward
  engine::Ref<TolmWeaponSystem::WeaponController> WeaponControl;
  float roll = 0;                  ///< bank rate, degrees per physics tick
  float pitch = 0;                 ///< pitch rate, degrees per physics tick
  float yaw = 0;                   ///< heading rate, degrees per physics tick; fades every tick
  engine::Vector2 LimitAxisControl{2, 1};  ///< input clamp: x horizontal, y vertical
  bool FixedX = false, FixedY = false, FixedZ = false;  ///< SimpleControl: hold that angle at 1°
  bool IsLanding = false;          ///< set by Landing(), cleared at the end of every physics tick
  float normalFlySpeed = 0;        ///< this tick's normalised speed, [0, 1]

  void Start() override;
  void FixedUpdate() override;

  /// Stick axes (x horizontal, y vertical), once per frame tick.
  void AxisControl(engine::Vector2 axis);
  void TurnControl(float turn);
  /// Throttle with a strength (negative counts as 0).
  void SpeedUp(float delta);
  /// Full throttle; the speed stops relaxing from here on.
  void SpeedUp();
  void Landing();

  // Read-only views of the run-time state (tests, HUD).
  float moveSpeed() const { return MoveSpeed; }
  engine::Quaternion commandedRotation() const { return mainRot; }
  engine::Vector3 steeringPoint() const { return positionTarget; }
  float sinkSpeed() const { return gravityVelocity; }
  float throttle() const { return speedDelta; }

 private:
  float MoveSpeed = 0;
  engine::Vector3 positionTarget;
  engine::Quaternion mainRot;
  float gravityVelocity = 0;  ///< accumulated sink, never above 0
  float speedDelta = 0;       ///< last SpeedUp value; below 1 the speed relaxes to cruise
};

}  // namespace CorvaneKit
