/*
 * Carries one recyclable object through its lives. OnSpawn() poses, resets and activates it; a
 * timer or a direct call then leads to Destroying(), which undoes the flight's traces, deactivates
 * the object and reports it to the manager that cloned it. Several timers may run at once: the
 * first to expire returns the object, and the deactivation cancels the rest.
 */
#include "weapons/ObjectPool.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/TrailRenderer.h"
#include "weapons/ObjectPoolManager.h"

namespace TolmWeaponSystem {

void ObjectPool::Reflect(engine::Fields<ObjectPool>& f) {
  f.Field("Active", &ObjectPool::Active);
  f.Field("Prefab", &ObjectPool::Prefab);
  f.Field("LifeTime", &ObjectPool::LifeTime);
  f.Method("OnDestroyed", &ObjectPool::OnDestroyed);
  f.Method("Destroying", static_cast<void (ObjectPool::*)()>(&ObjectPool::Destroying));
  f.Method<float>("Destroying", static_cast<void (ObjectPool::*)(float)>(&ObjectPool::Destroying));
  f.Method<float>("SetDestroy", &ObjectPool::SetDestroy);
}

void ObjectPool::Awake() {
  engine::Transform& t = transform();
  scaleTemp = t.localScale();
  positionTemp = t.position();
  rotationTemp = t.rotation();
  rigidBody = GetComponent<engine::Rigidbody>();
  lineRenderer = GetComponent<engine::LineRenderer>();
  trailRenderer = GetComponent<engine::TrailRenderer>();
  // Kept apart because trailRenderer->time itself is set to 0 on return and to a negative value
  // during a trail reset.
  if (trailRenderer) trailTemp = trailRenderer->time;
}

void ObjectPool::OnEnable() {
  if (LifeTime > 0) StartCoroutine(setDestrying(LifeTime));
}

void ObjectPool::OnSpawn(engine::Vector3 position, engine::Vector3 scale, engine::Quaternion rotation,
                         engine::Ref<engine::GameObject> prefab, float lifeTime) {
  // -1 is the only "keep your own lifetime" value; 0 and other negatives replace it.
  if (lifeTime != -1.0f) LifeTime = lifeTime;
  if (auto* r = GetComponent<engine::MeshRenderer>()) r->setEnabled(true);
  Prefab = prefab;
  engine::Transform& t = transform();
  t.setPosition(position);
  t.setRotation(rotation);
  t.setLocalScale(scale);
  // Destroying() restores this pose, so a returned object goes back to where it was last spawned,
  // not to where its flight ended.
  scaleTemp = t.localScale();
  positionTemp = t.position();
  rotationTemp = t.rotation();
  if (rigidBody) {
    rigidBody->setVelocity(engine::Vector3::zero());
    rigidBody->setAngularVelocity(engine::Vector3::zero());
  }
  if (lineRenderer) {
    // Both ends collapse onto the spawn point, so no line from the previous life shows.
    lineRenderer->SetPosition(0, t.position());
    lineRenderer->SetPosition(1, t.position());
  }
  if (auto* ps = GetComponent<engine::ParticleSystem>()) ps->Play();
  // Must precede resetTrail(), which negates the value: Destroying() left 0, and its negation
  // would not be negative.
  if (trailRenderer) trailRenderer->time = trailTemp;
  // Set ahead of the activation, so hooks that run inside it already see a live instance.
  Active = true;
  // A reused (inactive) instance runs OnEnable here, which starts one lifetime timer.
  gameObject().SetActive(true);
  // An instance that was already active gets no OnEnable() from the activation above, so its timer
  // for the LifeTime just set starts here. A reused one gets a second timer of equal length.
  if (LifeTime > 0) StartCoroutine(setDestrying(LifeTime));
  StartCoroutine(resetTrail());
}

void ObjectPool::OnDestroyed() { Destroying(); }

void ObjectPool::Destroying() {
  if (auto* r = GetComponent<engine::MeshRenderer>()) r->setEnabled(false);
  engine::Transform& t = transform();
  t.setLocalScale(scaleTemp);
  t.setPosition(positionTemp);
  t.setRotation(rotationTemp);
  if (rigidBody) {
    rigidBody->setVelocity(engine::Vector3::zero());
    rigidBody->setAngularVelocity(engine::Vector3::zero());
  }
  if (lineRenderer) {
    lineRenderer->SetPosition(0, t.position());
    lineRenderer->SetPosition(1, t.position());
  }
  if (auto* ps = GetComponent<engine::ParticleSystem>()) ps->Stop();
  if (trailRenderer) trailRenderer->time = 0;
  // Deactivation cancels the pending lifetime timers and trail reset of this instance.
  gameObject().SetActive(false);
  // The manager passes over listed entries that are still Active, so this is cleared before the
  // instance is reported. Without a tracker_ the object just stays deactivated.
  Active = false;
  if (ObjectPoolManager* m = tracker_.get()) m->Returned(*this, trackIndex_);
}

// Adds a timer and replaces none: with 5 s pending, a call with 2 returns the object after 2 s,
// and a call with 8 changes nothing.
void ObjectPool::SetDestroy(float time) { StartCoroutine(setDestrying(time)); }
void ObjectPool::Destroying(float time) { StartCoroutine(setDestrying(time)); }

engine::Routine ObjectPool::setDestrying(float time) {
  co_await engine::WaitForSeconds(time);
  OnDestroyed();
}

engine::Routine ObjectPool::resetTrail() {
  if (!trailRenderer) co_return;
  // A negative time empties the points left over from the previous life.
  trailRenderer->time = -trailRenderer->time;
  co_await engine::WaitForSeconds(0.01f);
  trailRenderer->time = trailTemp;
}

CORVANE_COMPONENT(ObjectPool)

}  // namespace TolmWeaponSystem
