/*
 * Runs one weapon from trigger to reload. Shoot spends a round, sends out the muzzle flash,
 * projectiles and shell through spawn, and passes owner, tags and locked target on to each
 * projectile. Update picks the camera and, while the launcher is active, spins the barrel, takes
 * or drops a lock and advances the reload. FixedUpdate works out AimPoint and AimObject; the lock
 * search reads the object and the GUI pass draws at the point. The lock, fire and reload timers
 * hold absolute game times, so they are compared with the clock rather than counted down.
 */
#include "weapons/WeaponLauncher.h"

#include <cmath>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "weapons/DamageBase.h"
#include "weapons/ShotTally.h"
#include "weapons/WeaponSystem.h"

namespace TolmWeaponSystem {

namespace {
// The search's "nothing found yet" distance.
constexpr float kFar = 2147483648.0f;
}  // namespace

// Settings and some running state, such as Reloading and AimPoint, are registered side by side;
// the timers, the locked target and the barrel index are not.
void WeaponLauncher::Reflect(engine::Fields<WeaponLauncher>& f) {
  f.Inherit<WeaponBase>();
  f.Field("OnActive", &WeaponLauncher::OnActive);
  f.Field("OnScreenAiming", &WeaponLauncher::OnScreenAiming);
  f.Field("MissileOuter", &WeaponLauncher::MissileOuter);
  f.Field("Missile", &WeaponLauncher::Missile);
  f.Field("FireRate", &WeaponLauncher::FireRate);
  f.Field("Spread", &WeaponLauncher::Spread);
  f.Field("ForceShoot", &WeaponLauncher::ForceShoot);
  f.Field("NumBullet", &WeaponLauncher::NumBullet);
  f.Field("Ammo", &WeaponLauncher::Ammo);
  f.Field("AmmoMax", &WeaponLauncher::AmmoMax);
  f.Field("InfinityAmmo", &WeaponLauncher::InfinityAmmo);
  f.Field("ReloadTime", &WeaponLauncher::ReloadTime);
  f.Field("ShowHUD", &WeaponLauncher::ShowHUD);
  f.Field("MaxAimRange", &WeaponLauncher::MaxAimRange);
  f.Field("ShowCrosshair", &WeaponLauncher::ShowCrosshair);
  f.Field("SnapCrosshair", &WeaponLauncher::SnapCrosshair);
  f.Field("Icon", &WeaponLauncher::Icon);
  f.Field("CrosshairTexture", &WeaponLauncher::CrosshairTexture);
  f.Field("TargetLockOnTexture", &WeaponLauncher::TargetLockOnTexture);
  f.Field("TargetLockedTexture", &WeaponLauncher::TargetLockedTexture);
  f.Field("DistanceLock", &WeaponLauncher::DistanceLock);
  f.Field("TimeToLock", &WeaponLauncher::TimeToLock);
  f.Field("AimDirection", &WeaponLauncher::AimDirection);
  f.Field("Seeker", &WeaponLauncher::Seeker);
  f.Field("Shell", &WeaponLauncher::Shell);
  f.Field("ShellLifeTime", &WeaponLauncher::ShellLifeTime);
  f.Field("ShellOuter", &WeaponLauncher::ShellOuter);
  f.Field("ShellOutForce", &WeaponLauncher::ShellOutForce);
  f.Field("Muzzle", &WeaponLauncher::Muzzle);
  f.Field("MuzzleLifeTime", &WeaponLauncher::MuzzleLifeTime);
  f.Field("SoundGun", &WeaponLauncher::SoundGun);
  f.Field("SoundReloading", &WeaponLauncher::SoundReloading);
  f.Field("SoundReloaded", &WeaponLauncher::SoundReloaded);
  f.Field("Reloading", &WeaponLauncher::Reloading);
  f.Field("ReloadingProcess", &WeaponLauncher::ReloadingProcess);
  f.Field("CrosshairObject", &WeaponLauncher::CrosshairObject);
  f.Field("AimPoint", &WeaponLauncher::AimPoint);
  f.Field("AimObject", &WeaponLauncher::AimObject);
  f.Field("CurrentCamera", &WeaponLauncher::CurrentCamera);
  f.Method("Shoot", &WeaponLauncher::Shoot);
}

void WeaponLauncher::Start() {
  // A preset Owner is kept. Otherwise the top of the hierarchy becomes the owner, so a launcher
  // mounted deep inside a vehicle still credits the whole vehicle.
  if (!Owner) Owner = &transform().root()->gameObject();
  if (!audioSource) {
    engine::AudioSource* a = GetComponent<engine::AudioSource>();
    if (!a) a = gameObject().AddComponent<engine::AudioSource>();
    audioSource = a;
  }
  // Only drawTargetLocked moves this clone later; until then it stays where the launcher stood at
  // Start.
  if (CrosshairObject)
    crosshair = engine::Instantiate(*CrosshairObject, transform().position(), CrosshairObject->transform().rotation());
}

// --- Spawning -------------------------------------------------------------------------------

engine::GameObject* WeaponLauncher::spawn(engine::GameObject& tmpl, engine::Vector3 pos, engine::Quaternion rot,
                                          float lifeTime, bool destroyClone) {
  // With a pool, destroyClone has no effect: the lifetime goes to the pool for projectiles,
  // flashes and shells alike.
  if (WeaponSystem::Pool) {
    // Always the request with a lifetime: the pool itself reads -1 as "keep your own", and any
    // other value, negative ones included, replaces the instance's lifetime.
    return WeaponSystem::Pool->Instantiate(&tmpl, pos, rot, lifeTime);
  }
  engine::GameObject* g = engine::Instantiate(tmpl, pos, rot);
  // Without a pool the lifetime counts only when destroyClone is set, which keeps the projectiles'
  // -1 from ever reaching Destroy.
  if (g && destroyClone) engine::Destroy(g, lifeTime);
  return g;
}

// The two components are looked up separately, so a projectile may carry either, both or neither.
// The target is written even when nothing is locked, so a reused projectile does not keep an
// earlier one.
void WeaponLauncher::handOver(engine::GameObject& projectile) {
  if (DamageBase* d = projectile.GetComponent<DamageBase>()) {
    d->Owner = Owner;
    d->TargetTag = TargetTag;
    d->IgnoreTag = IgnoreTag;
    // This passes the launcher's own object, which may differ from Owner, the root of the vehicle.
    d->IgnoreSelf(&gameObject());
  }
  if (WeaponBase* w = projectile.GetComponent<WeaponBase>()) {
    w->Owner = Owner;
    w->Target = target;
    w->TargetTag = TargetTag;
    w->IgnoreTag = IgnoreTag;
  }
}

void WeaponLauncher::Shoot() {
  if (InfinityAmmo) {
    // An endless magazine is set back to one round on each call, so the decrement below cannot
    // block the next shot.
    Ammo = 1;
  } else if (Ammo < 1) {
    return;
  }
  const float now = engine::Time::time();
  // nextFireTime already includes one FireRate from the end of the previous shot, and this test
  // adds another. With FireRate 0.1, a shot at 5.0 stores 5.1, and the next is accepted only after
  // 5.2. A rejected call uses no ammunition.
  if (!(now > nextFireTime + FireRate)) return;
  nextFireTime = now;
  // Each shot puts the barrel back to full spin; spinBarrel lets it run down from there.
  torqueTemp = TorqueSpeedAxis;
  Ammo -= 1;
  CountShot(gameObject(), Owner.get());

  engine::Vector3 shotPos = transform().position();
  engine::Quaternion shotRot = transform().rotation();
  if (!MissileOuter.empty()) {
    // A barrel point that has gone away fires from the launcher itself; the cycle still advances.
    if (auto& outer = MissileOuter[static_cast<size_t>(currentOuter) % MissileOuter.size()]) {
      shotPos = outer->transform().position();
      // The barrel's rotation orients only the muzzle flash. Projectiles start at the barrel's
      // position but take their heading from the launcher's forward vector.
      shotRot = outer->transform().rotation();
    }
    // With three barrel points the index runs 0, 1, 2, 0. The modulo above covers a list that
    // shrank since the last shot.
    currentOuter += 1;
    if (static_cast<size_t>(currentOuter) >= MissileOuter.size()) currentOuter = 0;
  }

  if (Muzzle) spawn(*Muzzle, shotPos, shotRot, MuzzleLifeTime, true);

  if (Missile) {
    const engine::Vector3 forward = transform().forward();
    // A NumBullet of zero or less launches nothing, though the round is already spent.
    for (int i = 0; i < NumBullet; ++i) {
      engine::Vector3 jitter{engine::Random::Range(-Spread, Spread), engine::Random::Range(-Spread, Spread),
                             engine::Random::Range(-Spread, Spread)};
      // Spread 1 gives at most 0.01 on each axis, which turns the shot by less than one degree.
      // The sum is not normalised, so the push below varies slightly in strength as well as
      // direction.
      const engine::Vector3 direction = forward + jitter / 100.0f;
      const engine::Quaternion rot = engine::Quaternion::LookRotation(direction, engine::Vector3::up());
      engine::GameObject* p = spawn(*Missile, shotPos, rot, -1.0f, false);
      if (!p) continue;  // the pool is not ready yet; the shot still counts
      handOver(*p);
      if (RigidbodyProjectile) {
        if (auto* body = p->GetComponent<engine::Rigidbody>()) {
          // The projectile starts with its owner's velocity, so the push comes on top of the
          // vehicle's motion. If the owner or its body is missing, the velocity is left as
          // spawned.
          if (Owner)
            if (auto* ownerBody = Owner->GetComponent<engine::Rigidbody>()) body->setVelocity(ownerBody->velocity());
          body->AddForce(direction * ForceShoot, engine::ForceMode::Force);
        }
      }
    }
  }

  if (Shell) {
    engine::Transform* eject = &transform();
    if (!ShellOuter.empty()) {
      // Fewer ejection points than barrels would index past the end: wrap instead.
      auto& point = ShellOuter[static_cast<size_t>(currentOuter) % ShellOuter.size()];
      // A missing ejection point falls back to the launcher's own transform.
      if (point) eject = &point->transform();
    }
    // The shell gets a random orientation, so the push below uses the ejection point's forward
    // vector instead of the shell's.
    engine::GameObject* s = spawn(*Shell, eject->position(), engine::Random::rotation(), ShellLifeTime, true);
    if (s)
      if (auto* body = s->GetComponent<engine::Rigidbody>())
        body->AddForce(eject->forward() * static_cast<float>(ShellOutForce), engine::ForceMode::Force);
  }

  if (!SoundGun.empty() && audioSource && audioSource->enabled &&
      audioSource->gameObject().activeInHierarchy()) {
    // The index has to stay below the list size, so this relies on the integer Range leaving out
    // its upper bound. The empty test above rules out a range of 0 to 0.
    audioSource->PlayOneShot(SoundGun[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(SoundGun.size())))]);
  }

  // No path returns between setting nextFireTime to now and this line, so each accepted shot adds
  // its FireRate exactly once.
  nextFireTime += FireRate;
}

// --- Frame tick -------------------------------------------------------------------------------

void WeaponLauncher::chooseCamera() {
  // The reference can stay empty when neither camera exists, which is why the aiming and drawing
  // code tests it before use.
  if (!CurrentCamera) {
    engine::Camera* c = engine::Camera::main();
    if (!c) c = engine::Camera::current();
    CurrentCamera = c;
  }
  // A camera that is rendering right now replaces even a valid earlier choice; when none is
  // rendering, the old one stays.
  if (engine::Camera* rendering = engine::Camera::current(); rendering && rendering != CurrentCamera.get())
    CurrentCamera = rendering;
}

// The search runs before the drop test on purpose: an object under the crosshair is locked without
// a cone test, and dropLostLock then releases it in the same frame if its position lies outside
// the cone.
void WeaponLauncher::Update() {
  chooseCamera();
  if (!OnActive) return;  // a deselected launcher pauses its spin, lock and reload
  spinBarrel();
  if (Seeker) searchLock();
  dropLostLock();
  updateReload();
}

void WeaponLauncher::spinBarrel() {
  if (!TorqueObject) return;
  const float dt = engine::Time::deltaTime();
  TorqueObject->transform().Rotate(torqueTemp * dt);
  // The spin fades by a share of what is left, not by a fixed amount. At 60 frames per second each
  // frame removes 1/60, leaving about 37% after one second.
  torqueTemp = engine::Vector3::Lerp(torqueTemp, engine::Vector3::zero(), dt);
}

// Each tag starts with a fresh best distance, so the nearest match of a later tag replaces that of
// an earlier one even if it is farther away. Finding nothing leaves the current lock alone;
// releasing it is left to dropLostLock.
void WeaponLauncher::searchLock() {
  const float now = engine::Time::time();
  const engine::Vector3 pos = transform().position();
  const engine::Vector3 forward = transform().forward();
  // With the timer restarted at 10 and TimeToLock 2, locking is possible only after 12. Taking a
  // lock does not restart the timer, so the choice is made anew each frame and can move to a
  // nearer object.
  const bool timerReady = timetolockcount + TimeToLock < now;
  for (const std::string& tag : TargetTag) {
    engine::GameObject::FindGameObjectsWithTag(tag, found_);
    const std::vector<engine::GameObject*>& found = found_;
    if (found.empty()) continue;
    if (AimObject && AimObject->tag() == tag) {
      // What the crosshair sits on wins without a cone test.
      const float d = engine::Vector3::Distance(pos, AimObject->transform().position());
      // The tag is finished either way: if this object is too far or the timer is not ready, no
      // other object with the tag is tried.
      if (d < DistanceLock && d < kFar && timerReady) target = AimObject;
      continue;
    }
    float best = kFar;
    for (engine::GameObject* g : found) {
      if (!g || g->destroyPending()) continue;
      const engine::Vector3 to = g->transform().position() - pos;
      const float dot = engine::Vector3::Dot(to.normalized(), forward);
      const float d = to.magnitude();
      // AimDirection 0.8 accepts objects up to about 37 degrees off the forward axis. The strict
      // distance comparison keeps the first of two equally near objects.
      if (dot >= AimDirection && d < best && d < DistanceLock && timerReady) {
        target = g;
        best = d;
      }
    }
  }
}

void WeaponLauncher::dropLostLock() {
  if (!target) return;
  const engine::Vector3 to = target->transform().position() - transform().position();
  const float dot = engine::Vector3::Dot(to.normalized(), transform().forward());
  // Losing the target restarts the lock timer, so a new lock takes the full TimeToLock again. The
  // negated comparison also drops a dot product that is not a number.
  if (to.magnitude() > DistanceLock || !(dot > AimDirection)) {
    timetolockcount = engine::Time::time();
    target = nullptr;
  }
}

// Progress is first computed in the frame after the reload starts. With ReloadTime 2 and a start
// at 10, time 11.5 gives 0.5 * (12 - 11.5) = 0.25 still to go.
void WeaponLauncher::updateReload() {
  const float now = engine::Time::time();
  if (!Reloading && Ammo <= 0) {
    timetolockcount = now;
    target = nullptr;
    Reloading = true;
    reloadTimeTemp = now;
    if (SoundReloading && audioSource) audioSource->PlayOneShot(SoundReloading);
  } else if (Reloading) {
    // A zero reload time would divide by zero: such a reload is simply over.
    ReloadingProcess = ReloadTime > 0 ? (1.0f / ReloadTime) * ((ReloadTime + reloadTimeTemp) - now) : 0.0f;
    // The end is an absolute time, so a launcher deselected in mid-reload finishes in its first
    // active Update after that moment.
    if (now >= reloadTimeTemp + ReloadTime) {
      Reloading = false;
      if (SoundReloaded && audioSource) audioSource->PlayOneShot(SoundReloaded);
      Ammo = AmmoMax;
    }
  }
}

void WeaponLauncher::Unlock() {
  timetolockcount = engine::Time::time();
  target = nullptr;
}

// --- Physics tick: aiming ---------------------------------------------------------------------

void WeaponLauncher::FixedUpdate() {
  if (!OnActive) return;
  engine::Vector3 origin = transform().position();
  engine::Vector3 direction = transform().forward();
  if (OnScreenAiming) {
    // Without a camera, AimPoint and AimObject keep their values from the last completed tick.
    if (!CurrentCamera) return;
    const engine::Vector2 pointer = engine::Input::mousePosition();
    const engine::Ray ray = CurrentCamera->ScreenPointToRay({pointer.x, pointer.y, 0});
    origin = ray.origin;
    direction = ray.direction;
  }
  const float range = static_cast<float>(MaxAimRange);
  // Without snapping the aim point is the far end of the ray whatever it meets, so the ray (10 km
  // by default, for every armed aircraft at every physics tick) is not cast at all.
  engine::RaycastHit hit;
  const bool didHit = SnapCrosshair && engine::Physics::Raycast(origin, direction, hit, range);
  if (!didHit) {
    AimPoint = origin + direction * range;
    // Clearing the object sends searchLock back to its cone test for all tags.
    AimObject = nullptr;
    return;
  }
  engine::GameObject* hitObject = hit.collider ? &hit.collider->gameObject() : nullptr;
  // A hit on something tagged like the projectile keeps the previous aim, so the crosshair does
  // not jump onto missiles in flight.
  if (Missile && hitObject && hitObject->tag() != Missile->tag()) {
    AimPoint = hit.point;
    AimObject = hitObject;
  }
}

// --- GUI pass ---------------------------------------------------------------------------------

void WeaponLauncher::OnGUI() {
  if (!OnActive) return;
  if (Seeker) {
    // The locked object usually passes the loop below too, so it gets both frames, the candidate
    // frame drawn second.
    if (target) drawTargetLocked(*target, true);
    const engine::Vector3 pos = transform().position();
    const engine::Vector3 forward = transform().forward();
    for (const std::string& tag : TargetTag) {
      engine::GameObject::FindGameObjectsWithTag(tag, found_);
      for (engine::GameObject* g : found_) {
        if (!g || g->destroyPending()) continue;
        const engine::Vector3 to = g->transform().position() - pos;
        // Same cone and range as searchLock but without the timer, so candidates are marked before
        // a lock is possible.
        if (engine::Vector3::Dot(to.normalized(), forward) >= AimDirection && to.magnitude() < DistanceLock)
          drawTargetLocked(*g, false);
      }
    }
  }
  drawCrosshair();
}

void WeaponLauncher::drawTargetLocked(engine::GameObject& t, bool locked) {
  if (!ShowHUD || !CurrentCamera) return;
  if (crosshair) {
    crosshair->transform().setPosition(AimPoint);
    crosshair->transform().setRotation(engine::Quaternion::LookRotation(transform().forward(), engine::Vector3::up()));
  }
  engine::Camera& cam = *CurrentCamera;
  const engine::Vector3 targetPos = t.transform().position();
  const engine::Vector3 toTarget = (targetPos - cam.transform().position()).normalized();
  // A dot product of 0.5 means 60 degrees off the camera's axis. This also leaves out objects
  // behind the camera, which would otherwise project to misleading screen positions.
  if (!(engine::Vector3::Dot(toTarget, cam.transform().forward()) > 0.5f)) return;
  const engine::Vector3 screen = cam.WorldToScreenPoint(targetPos);
  // Screen points measure y from the bottom and the GUI from the top: at height 720, a point at
  // 500 is drawn at 220.
  const float guiY = static_cast<float>(engine::Screen::height()) - screen.y;
  const float distance = engine::Vector3::Distance(transform().position(), targetPos);
  const engine::Texture& tex = locked ? TargetLockedTexture : TargetLockOnTexture;
  if (tex) {
    const int w = tex.width(), h = tex.height();
    engine::GUI::DrawTexture(engine::Rect(screen.x - static_cast<float>(w / 2), guiY - static_cast<float>(h / 2),
                                          static_cast<float>(w), static_cast<float>(h)),
                             tex);
  }
  if (locked) {
    // The distance is taken from the launcher, not the camera, and rounded down: 149.9 reads
    // "149m.".
    const std::string label = t.name + " " + std::to_string(static_cast<long long>(std::floor(distance))) + "m.";
    engine::GUI::Label(engine::Rect(screen.x + 40, guiY, 200, 30), label);
  }
}

void WeaponLauncher::drawCrosshair() {
  if (!ShowCrosshair || !CurrentCamera) return;
  const engine::Vector3 p = CurrentCamera->WorldToScreenPoint(AimPoint);
  // Each GUI pass covers a fifth of the remaining gap: from 100 towards 200 it goes 120, 136,
  // 148.8. The speed therefore depends on the number of passes, not on elapsed time.
  crosshairPos.x += (p.x - crosshairPos.x) / 5.0f;
  crosshairPos.y += (p.y - crosshairPos.y) / 5.0f;
  if (!CrosshairTexture) return;
  const int w = CrosshairTexture.width(), h = CrosshairTexture.height();
  const float top = static_cast<float>(engine::Screen::height()) - crosshairPos.y;
  engine::GUI::DrawTexture(engine::Rect(crosshairPos.x - static_cast<float>(w / 2), top - static_cast<float>(h / 2),
                                        static_cast<float>(w), static_cast<float>(h)),
                           CrosshairTexture);
}

CORVANE_COMPONENT(WeaponLauncher)

}  // namespace TolmWeaponSystem
