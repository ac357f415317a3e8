#pragma once
// A homing missile: driven along its nose at every physics tick with jitter and a speed that
// builds up; turns toward its target at every frame tick, or finds one with its own seeker; blows
// itself up 0.5 s before its lifetime ends.
#include <vector>

#include "weapons/WeaponBase.h"

namespace TolmWeaponSystem {

class MoverMissile : public WeaponBase {
 public:
  static void Reflect(engine::Fields<MoverMissile>& f);

  float Damping = 3.0f;            ///< turn rate factor of the homing
  float Speed = 80;                ///< velocity is Speed × physics step, in units per second
  float SpeedMax = 80;
  float SpeedMult = 1.0f;          ///< growth of Speed per second of physics time
  engine::Vector3 Noise{20, 20, 20};  ///< per-axis jitter amplitude, units per second
  float TargetLockDirection = 0.5f;   ///< cosine: seeker cone and target retention
  int DistanceLock = 70;           ///< world units, own seeker's range
  int DurationLock = 40;           ///< frame ticks between two seeker searches
  bool Seeker = false;
  float LifeTime = 5.0f;           ///< seconds

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  bool isLocked() const { return locked; }
  int seekerTicks() const { return timetorock; }

 private:
  void search();

  bool locked = false;
  int timetorock = 0;      ///< frame-tick counter of the seeker
  float timeCount = 0;     ///< game time at which the current flight started
  float speedTemp = 0;     ///< Speed as set in the template
  std::vector<engine::GameObject*> found_;  ///< the search's list, kept between frames
};

}  // namespace TolmWeaponSystem
