/*
 * Decides when a dealer goes off and what that does. Contact and the timer both lead to Active(),
 * which spawns the effect, runs the area blast if Explosive, and retires the object last. Direct
 * damage is sent by the contact handler before Active(), so a dealer set off by its timer hurts
 * others only when Explosive.
 */
#include "weapons/Damage.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "weapons/DamagePack.h"
#include "weapons/ObjectPool.h"
#include "weapons/WeaponSystem.h"

namespace TolmWeaponSystem {

void Damage::Reflect(engine::Fields<Damage>& f) {
  f.Inherit<DamageBase>();
  f.Field("Explosive", &Damage::Explosive);
  f.Field("DamageRadius", &Damage::DamageRadius);
  f.Field("ExplosionRadius", &Damage::ExplosionRadius);
  f.Field("ExplosionForce", &Damage::ExplosionForce);
  f.Field("HitedActive", &Damage::HitedActive);
  f.Field("TimeActive", &Damage::TimeActive);
  f.Method("Active", &Damage::Active);
}

void Damage::Awake() { objPool = GetComponent<ObjectPool>(); }

// Restarts the timer at every enable, so a reused dealer doesn't inherit its earlier start time.
void Damage::OnEnable() { timetemp = engine::Time::time(); }

void Damage::Update() {
  if (objPool && !objPool->Active) return;
  if (gameObject().destroyPending()) return;  // went off already; removal is pending
  // With HitedActive off, a TimeActive of 0 doesn't stop here and goes off at the first Update.
  if (HitedActive && TimeActive <= 0) return;
  // Enabled at 12 s with TimeActive 3, it goes off at the first Update from 15 s on.
  if (engine::Time::time() >= timetemp + TimeActive) Active();
}

void Damage::OnCollisionEnter(const engine::Collision& collision) {
  if (objPool && !objPool->Active && WeaponSystem::Pool) return;  // already back in the pool
  if (!HitedActive) return;
  // A dealer that already went off this frame (and awaits removal) must not go off again on a
  // second contact in the same physics step.
  if (gameObject().destroyPending()) return;
  engine::GameObject* other = collision.gameObject;
  // Also rejects a null object, so it must come before the tag comparison. An ignored object
  // neither takes damage nor sets the dealer off.
  if (!DoDamageCheck(other)) return;
  if (other->tag() == gameObject().tag()) return;  // shots of one kind pass through each other
  // The DamageBase:: qualifier is needed because plain Damage names this class here, not the hit
  // points.
  if (!Explosive)
    other->SendMessage("ApplyDamage", DamagePack{DamageBase::Damage, Owner}, engine::SendMessageOptions::DontRequireReceiver);
  Active();
}

void Damage::Active() {
  if (Effect) {
    const engine::Vector3 pos = transform().position();
    const engine::Quaternion rot = transform().rotation();
    if (WeaponSystem::Pool) {
      WeaponSystem::Pool->Instantiate(Effect, pos, rot, 3.0f);
    } else if (engine::GameObject* e = engine::Instantiate(*Effect, pos, rot)) {
      engine::Destroy(e, 3.0f);
    }
  }
  // The blast reads this object's position and Owner, so it runs before retirement.
  if (Explosive) explosionDamage();
  if (objPool) {
    objPool->OnDestroyed();
  } else {
    engine::Destroy(&gameObject());
  }
}

void Damage::explosionDamage() {
  const engine::Vector3 centre = transform().position();
  std::vector<engine::Collider*> nested;
  // A damage message can set this dealer off again while the loop below is still walking hits_.
  // The nested call fills its own list, since refilling hits_ would invalidate the outer
  // iteration.
  std::vector<engine::Collider*>& hits = exploding_ ? nested : hits_;
  const bool outer = !exploding_;
  exploding_ = true;
  engine::Physics::OverlapSphere(centre, ExplosionRadius, hits);
  for (engine::Collider* c : hits) {
    if (!c) continue;
    if (engine::Rigidbody* body = c->attachedRigidbody())
      body->AddExplosionForce(ExplosionForce, centre, ExplosionRadius, 3.0f, engine::ForceMode::Force);
  }
  // Owner's object is looked up once: it is the one thing exempt from the blast.
  const engine::GameObject* owner = Owner.get();
  // The list is refilled because push and damage have separate radii: with ExplosionRadius 30 and
  // DamageRadius 20, a body 25 units away is pushed but not hurt.
  engine::Physics::OverlapSphere(centre, DamageRadius, hits);
  for (engine::Collider* c : hits) {
    // Earlier messages in this loop may have destroyed a later collider, so each is checked just
    // before use.
    if (!c || c->destroyPending()) continue;
    engine::GameObject& g = c->gameObject();
    if (!DoDamageCheck(&g)) continue;
    if (owner && &g == owner) continue;
    g.SendMessage("ApplyDamage", DamagePack{DamageBase::Damage, Owner}, engine::SendMessageOptions::DontRequireReceiver);
  }
  // Only the outermost call clears the flag; a nested one would otherwise free hits_ while it is
  // still being walked.
  if (outer) exploding_ = false;
}

CORVANE_COMPONENT(Damage)

}  // namespace TolmWeaponSystem
