#pragma once
// One weapon of a vehicle (a gun or a missile rack): fire rate, spread, barrel points, ammunition
// and reload, muzzle flash and shells, aiming, lock-on for seekers, and the crosshair and lock
// frames in the GUI pass. It never reads input: its weapon controller selects it and calls Shoot.
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Assets.h"
#include "engine/math/Vector2.h"
#include "engine/visual/Camera.h"
#include "weapons/WeaponBase.h"

namespace TolmWeaponSystem {

class WeaponLauncher : public WeaponBase {
 public:
  static void Reflect(engine::Fields<WeaponLauncher>& f);

  bool OnActive = false;        ///< selected weapon; set by the weapon controller every frame
  bool OnScreenAiming = false;  ///< aim through the pointer instead of straight ahead
  std::vector<engine::Ref<engine::GameObject>> MissileOuter;  ///< barrel points fired in turn
  engine::Ref<engine::GameObject> Missile;  ///< projectile template
  float FireRate = 0.1f;        ///< seconds; shots end up more than 2 × FireRate apart
  float Spread = 1.0f;          ///< hundredths of the forward unit vector
  float ForceShoot = 8000;      ///< push along the firing direction (RigidbodyProjectile)
  int NumBullet = 1;            ///< projectiles per shot
  int Ammo = 10;                ///< one unit per shot, whatever NumBullet is
  int AmmoMax = 10;
  bool InfinityAmmo = false;
  float ReloadTime = 1.0f;      ///< seconds
  bool ShowHUD = true;          ///< lock frames and the target label
  int MaxAimRange = 10000;      ///< world units
  bool ShowCrosshair = false;
  bool SnapCrosshair = false;   ///< aim point on the first surface the aiming ray hits
  engine::Texture Icon;
  engine::Texture CrosshairTexture;
  engine::Texture TargetLockOnTexture;
  engine::Texture TargetLockedTexture;
  float DistanceLock = 200;     ///< world units
  float TimeToLock = 2.0f;      ///< seconds since the lock timer last restarted
  float AimDirection = 0.8f;    ///< cosine of the lock cone's half-angle
  bool Seeker = false;
  engine::Ref<engine::GameObject> Shell;
  float ShellLifeTime = 4.0f;
  std::vector<engine::Ref<engine::GameObject>> ShellOuter;  ///< ejection points, same index as barrels
  int ShellOutForce = 300;
  engine::Ref<engine::GameObject> Muzzle;
  float MuzzleLifeTime = 2.0f;
  std::vector<engine::AudioClip> SoundGun;
  engine::AudioClip SoundReloading;
  engine::AudioClip SoundReloaded;
  bool Reloading = false;
  float ReloadingProcess = 0;   ///< fraction of the reload still to go, 1 → 0
  engine::Ref<engine::GameObject> CrosshairObject;  ///< optional 3D marker, cloned once
  engine::Vector3 AimPoint;
  engine::Ref<engine::GameObject> AimObject;
  engine::Ref<engine::Camera> CurrentCamera;

  /// Fires once if the fire timer and the magazine allow it; ignores OnActive and Reloading.
  void Shoot();

  /// The locked target (absent when none); read by tests and tools.
  engine::GameObject* lockedTarget() const { return target.get(); }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnGUI() override;

 private:
  void Unlock();
  void chooseCamera();
  void searchLock();
  void dropLostLock();
  void updateReload();
  void spinBarrel();
  void drawTargetLocked(engine::GameObject& t, bool locked);
  void drawCrosshair();
  void handOver(engine::GameObject& projectile);
  engine::GameObject* spawn(engine::GameObject& tmpl, engine::Vector3 pos, engine::Quaternion rot, float lifeTime,
                            bool destroyClone);

  float timetolockcount = 0;    ///< game time at which the lock timer last restarted
  float nextFireTime = 0;
  engine::Ref<engine::GameObject> target;
  engine::Vector3 torqueTemp;
  float reloadTimeTemp = 0;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::GameObject> crosshair;
  engine::Vector2 crosshairPos;
  int currentOuter = 0;
  std::vector<engine::GameObject*> found_;  ///< tag search results, kept so searching allocates nothing
};

}  // namespace TolmWeaponSystem
