/*
 * Moves a missile with two loops that meet only in its rotation: the frame tick turns the nose
 * toward Target, and the physics tick rewrites the velocity along that nose. Target comes from
 * outside after the object is enabled or, with Seeker on, from search(). Speed, Target and
 * timeCount start afresh at each enable because a pooled instance flies many times, while the
 * seeker's counter carries over.
 */
#include "weapons/MoverMissile.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "weapons/Damage.h"
#include "weapons/ObjectPool.h"
#include "weapons/WeaponSystem.h"

namespace TolmWeaponSystem {

namespace {
// Lies beyond any accepted distance: a candidate must first be nearer than DistanceLock, an int
// whose largest value rounds to this same float.
constexpr float kFar = 2147483648.0f;
}

void MoverMissile::Reflect(engine::Fields<MoverMissile>& f) {
  f.Inherit<WeaponBase>();
  f.Field("Damping", &MoverMissile::Damping);
  f.Field("Speed", &MoverMissile::Speed);
  f.Field("SpeedMax", &MoverMissile::SpeedMax);
  f.Field("SpeedMult", &MoverMissile::SpeedMult);
  f.Field("Noise", &MoverMissile::Noise);
  f.Field("TargetLockDirection", &MoverMissile::TargetLockDirection);
  f.Field("DistanceLock", &MoverMissile::DistanceLock);
  f.Field("DurationLock", &MoverMissile::DurationLock);
  f.Field("Seeker", &MoverMissile::Seeker);
  f.Field("LifeTime", &MoverMissile::LifeTime);
}

void MoverMissile::Awake() {
  // Saved before OnEnable() copies it back; otherwise the first flight would start at speed 0.
  speedTemp = Speed;
  objectPool = GetComponent<ObjectPool>();
  if (objectPool && WeaponSystem::Pool) objectPool->LifeTime = LifeTime;
}

void MoverMissile::OnEnable() {
  Target = nullptr;  // the launcher hands this flight's target over after the spawn
  Speed = speedTemp;
  timeCount = engine::Time::time();
  if (objectPool) {
    objectPool->LifeTime = LifeTime;
    objectPool->SetDestroy(LifeTime);
  }
}

void MoverMissile::Start() {
  if (objectPool && WeaponSystem::Pool) {
    objectPool->LifeTime = LifeTime;
    objectPool->SetDestroy(LifeTime);
  } else {
    engine::Destroy(&gameObject(), LifeTime);
  }
  timeCount = engine::Time::time();
}

void MoverMissile::FixedUpdate() {
  auto* body = GetComponent<engine::Rigidbody>();
  if (!body) return;
  const float step = engine::Time::deltaTime();
  // The step is part of the velocity: Speed 80 with a 0.02 s step gives 1.6 units per second along
  // the nose.
  engine::Vector3 v = transform().forward() * (Speed * step);
  // Jitter does not accumulate: the next tick overwrites the velocity.
  v += engine::Vector3{engine::Random::Range(-Noise.x, Noise.x), engine::Random::Range(-Noise.y, Noise.y),
                       engine::Random::Range(-Noise.z, Noise.z)};
  body->setVelocity(v);
  // The limit is tested before the addition, so Speed can end up to one increment above SpeedMax.
  // With both at the default 80 it never grows.
  if (Speed < SpeedMax) Speed += SpeedMult * step;
}

void MoverMissile::Update() {
  if (WeaponSystem::Pool && objectPool && !objectPool->Active) return;  // back in the pool

  const float now = engine::Time::time();
  // A flight begun at 10 s with LifeTime 5 blows up from 14.5 s on.
  if (now >= timeCount + LifeTime - 0.5f) {
    // The blast retires the missile but the tick goes on: homing and the seeker still take this
    // frame, so a reused missile's seeker counter carries the frame as every other one does.
    if (auto* dealer = GetComponent<TolmWeaponSystem::Damage>()) {
      dealer->Active();
      // Restarting the clock keeps the blast from being triggered again in the next frame.
      timeCount = now;
    }
  }

  if (Target) {
    const engine::Vector3 pos = transform().position();
    const engine::Vector3 to = Target->transform().position() - pos;
    const engine::Quaternion want = engine::Quaternion::LookRotation(to, engine::Vector3::up());
    // Turns by a fraction of the remaining angle: at 60 frames per second and Damping 3 that is
    // 0.05 per frame, so the turn slows as the nose closes in.
    const engine::Quaternion turned =
        engine::Quaternion::Slerp(transform().rotation(), want, engine::Time::deltaTime() * Damping);
    if (auto* body = GetComponent<engine::Rigidbody>()) {
      body->setRotation(turned);
    } else {
      transform().setRotation(turned);
    }
    // With 0.5 a target more than 60 degrees off the nose is dropped, which lets the seeker look
    // for another.
    if (engine::Vector3::Dot(to.normalized(), transform().forward()) < TargetLockDirection) Target = nullptr;
  }

  if (Seeker) {
    // With DurationLock 40 the counter climbs from 0 to 41 over 41 frames, and the 42nd searches
    // and resets it.
    if (timetorock <= DurationLock) {
      timetorock += 1;
    } else {
      // A target handed over by the launcher leaves locked false, so Target is tested as well to
      // keep the seeker from replacing it.
      if (!locked && !Target) search();
      timetorock = 0;
    }
    if (!Target) locked = false;
  }
}

void MoverMissile::search() {
  float best = kFar;  // shared by all tags
  const engine::Vector3 pos = transform().position();
  const engine::Vector3 forward = transform().forward();
  for (const std::string& tag : TargetTag) {
    engine::GameObject::FindGameObjectsWithTag(tag, found_);
    for (engine::GameObject* g : found_) {
      if (!g || g->destroyPending()) continue;
      const engine::Vector3 to = g->transform().position() - pos;
      const float dot = engine::Vector3::Dot(to.normalized(), forward);
      const float d = to.magnitude();
      if (dot >= TargetLockDirection && d < static_cast<float>(DistanceLock)) {
        locked = true;
        // Strictly nearer, so of two equally distant candidates the one found first stays.
        if (d < best) {
          Target = g;
          best = d;
        }
      }
    }
  }
}

CORVANE_COMPONENT(MoverMissile)

}  // namespace TolmWeaponSystem
