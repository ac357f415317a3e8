#include "flight/FlightSystem.h"

#include <limits>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "weapons/WeaponController.h"

namespace CorvaneKit {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {
// VelocitySpeed / (2 × SpeedTakeoff) clamped to [0, 1]. A take-off speed of 0 would divide by
// zero; NaN (0 / 0) counts as standing still and +inf as full speed.
float normalisedSpeed(float velocitySpeed, float speedTakeoff) {
  float n = velocitySpeed / (2.0f * speedTakeoff);
  if (!(n > 0.0f)) return 0.0f;
  return n > 1.0f ? 1.0f : n;
}
}  // namespace

void FlightSystem::Reflect(engine::Fields<FlightSystem>& f) {
  f.Inherit<TolmWeaponSystem::DamageManager>();
  f.Field("AccelerationSpeed", &FlightSystem::AccelerationSpeed);
  f.Field("Speed", &FlightSystem::Speed);
  f.Field("SpeedMax", &FlightSystem::SpeedMax);
  f.Field("RotationSpeed", &FlightSystem::RotationSpeed);
  f.Field("SpeedTakeoff", &FlightSystem::SpeedTakeoff);
  f.Field("SpeedPitch", &FlightSystem::SpeedPitch);
  f.Field("SpeedRoll", &FlightSystem::SpeedRoll);
  f.Field("SpeedYaw", &FlightSystem::SpeedYaw);
  f.Field("DampingTarget", &FlightSystem::DampingTarget);
  f.Field("AutoPilot", &FlightSystem::AutoPilot);
  f.Field("VelocitySpeed", &FlightSystem::VelocitySpeed);
  f.Field("SimpleControl", &FlightSystem::SimpleControl);
  f.Field("FollowTarget", &FlightSystem::FollowTarget);
  f.Field("PositionTarget", &FlightSystem::PositionTarget);
  f.Field("WeaponControl", &FlightSystem::WeaponControl);
  f.Field("roll", &FlightSystem::roll);
  f.Field("pitch", &FlightSystem::pitch);
  f.Field("yaw", &FlightSystem::yaw);
  f.Field("LimitAxisControl", &FlightSystem::LimitAxisControl);
  f.Field("FixedX", &FlightSystem::FixedX);
  f.Field("FixedY", &FlightSystem::FixedY);
  f.Field("FixedZ", &FlightSystem::FixedZ);
  f.Field("IsLanding", &FlightSystem::IsLanding);
  f.Field("normalFlySpeed", &FlightSystem::normalFlySpeed);
  f.Method<engine::Vector2>("AxisControl", &FlightSystem::AxisControl);
  f.Method<float>("TurnControl", &FlightSystem::TurnControl);
  f.Method<float>("SpeedUp", static_cast<void (FlightSystem::*)(float)>(&FlightSystem::SpeedUp));
  f.Method("SpeedUp", static_cast<void (FlightSystem::*)()>(&FlightSystem::SpeedUp));
  f.Method("Landing", &FlightSystem::Landing);
}

void FlightSystem::Start() {
  WeaponControl = GetComponent<TolmWeaponSystem::WeaponController>();
  mainRot = transform().rotation();
  MoveSpeed = Speed;
  if (auto* body = GetComponent<engine::Rigidbody>()) body->setVelocity(Vector3::zero());
}

void FlightSystem::AxisControl(engine::Vector2 axis) {
  const float dt = engine::Time::deltaTime();
  if (SimpleControl) LimitAxisControl.y = LimitAxisControl.x;
  if (!IsLanding) roll = Mathf::Lerp(roll, Mathf::Clamp(axis.x, -LimitAxisControl.x, LimitAxisControl.x) * SpeedRoll, dt);
  // Pitch authority grows with speed; rolling on an airport below take-off speed keeps the pitch.
  if (VelocitySpeed > SpeedTakeoff || !IsLanding) {
    const float n = normalisedSpeed(VelocitySpeed, SpeedTakeoff);
    pitch = Mathf::Lerp(pitch, Mathf::Clamp(axis.y, -LimitAxisControl.y, LimitAxisControl.y) * SpeedPitch, n * dt);
  }
}

void FlightSystem::TurnControl(float turn) { yaw = yaw + engine::Time::deltaTime() * turn * SpeedYaw; }

void FlightSystem::SpeedUp(float delta) {
  if (delta < 0) delta = 0;
  if (delta > 0) MoveSpeed = Mathf::Lerp(MoveSpeed, SpeedMax, engine::Time::deltaTime() * AccelerationSpeed);
  speedDelta = delta;
}

void FlightSystem::SpeedUp() {
  MoveSpeed = Mathf::Lerp(MoveSpeed, SpeedMax, engine::Time::deltaTime() * AccelerationSpeed);
  speedDelta = 1;
}

void FlightSystem::Landing() { IsLanding = true; }

void FlightSystem::FixedUpdate() {
  auto* body = GetComponent<engine::Rigidbody>();
  if (!body) return;  // nothing at all, not even the landing flag
  const float dt = engine::Time::deltaTime();
  engine::Transform& self = transform();

  // 1. Normalised speed from last tick's VelocitySpeed.
  const float n = normalisedSpeed(VelocitySpeed, SpeedTakeoff);
  normalFlySpeed = n;

  // 2. Attitude and target velocity.
  Vector3 velocity;
  if (AutoPilot) {
    if (FollowTarget) {
      const Vector3 position = self.position();
      const Vector3 toTarget = (PositionTarget - position).normalized();
      const Vector3 nose = self.forward().normalized();
      const float c = Vector3::Dot(nose, toTarget);
      float k;
      if (c > 0.3f) {
        positionTarget = Vector3::Lerp(positionTarget, PositionTarget, dt * DampingTarget);
        k = 0.1f;
      } else {
        // The target mirrored in the plane across the nose: a target behind gives a point ahead.
        const Vector3 mirrored = toTarget - nose * (2.0f * Vector3::Dot(nose, toTarget));
        const Vector3 point = position + Vector3{0.3f * mirrored.x, 0.5f * mirrored.y, mirrored.z};
        positionTarget = Vector3::Slerp(positionTarget, point, dt * DampingTarget);
        if (c < -0.9f) positionTarget.y += 0.1f;
        k = 0.05f;
      }
      mainRot = Quaternion::LookRotation(positionTarget - position, Vector3::up());
      const float side = self.InverseTransformPoint(positionTarget).normalized().x;
      body->setRotation(Quaternion::Lerp(body->rotation(), mainRot, k * RotationSpeed * dt));
      body->setRotation(body->rotation() * Quaternion::Euler(0, 0, side * -150.0f * SpeedRoll * dt));
    }
    velocity = body->rotation() * Vector3::forward() * VelocitySpeed;
  } else {
    // Below twice the take-off speed the nose sinks by up to half a degree per tick.
    const float p = IsLanding ? pitch : pitch + (1.0f - n) * 0.5f;
    // Rates are degrees per physics tick: applied once per tick, not scaled by Δ.
    mainRot = (mainRot * Quaternion::Euler(p, yaw, -roll)).normalized();
    if (SimpleControl) {
      Vector3 e = mainRot.eulerAngles();
      if (FixedX) e.x = 1;
      if (FixedY) e.y = 1;
      if (FixedZ) e.z = 1;
      mainRot = Quaternion::Lerp(mainRot, Quaternion::Euler(e), 2.0f * dt);
    }
    velocity = body->rotation() * Vector3::forward() * VelocitySpeed;  // before this tick's turn
    body->setRotation(Quaternion::Lerp(body->rotation(), mainRot, dt * RotationSpeed));
  }

  // 3. Landing levels the commanded attitude; otherwise a slow or diving aircraft sinks.
  if (IsLanding) {
    const Vector3 e = mainRot.eulerAngles();
    gravityVelocity = 0;
    mainRot = Quaternion::Lerp(mainRot, Quaternion::Euler(1, e.y, 1), 2.0f * dt);
  } else if (body->useGravity) {
    const Vector3 g = engine::Physics::gravity();
    const float q = Vector3::Dot(g.normalized(), velocity.normalized() + Vector3::up() * 0.5f);
    gravityVelocity = gravityVelocity + dt * (g.y * ((1.0f - n) + q));
    gravityVelocity = Mathf::Clamp(gravityVelocity, -std::numeric_limits<float>::max(), 0.0f);
    velocity.y += gravityVelocity;
  }

  // 4. Heading input fades out.
  yaw = Mathf::Lerp(yaw, 0.0f, dt);

  // 5. The body leaves this step with `velocity` plus what the physics step adds.
  body->AddForce(velocity - body->velocity(), engine::ForceMode::VelocityChange);

  // 6. Speed; VelocitySpeed takes MoveSpeed before its relaxation (one tick of lag).
  if (IsLanding) {
    roll = Mathf::Lerp(roll, 0.0f, 0.5f);
    VelocitySpeed = MoveSpeed;
    if (speedDelta < 1) MoveSpeed = Mathf::Lerp(MoveSpeed, 0.0f, dt * 0.2f);
  } else {
    VelocitySpeed = Speed + MoveSpeed;
    if (speedDelta < 1) MoveSpeed = Mathf::Lerp(MoveSpeed, Speed, dt * 0.1f);
  }

  // 7. The landing flag lasts one tick.
  IsLanding = false;
}

CORVANE_COMPONENT(FlightSystem)

}  // namespace CorvaneKit
