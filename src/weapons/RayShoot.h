#pragma once
// An instant hit-scan shot: one ray, damage to whatever it hits, an explosion at the end point and
// a visible line from the muzzle to the end point.
#include "engine/visual/LineRenderer.h"
#include "weapons/DamageBase.h"

namespace TolmWeaponSystem {

class ObjectPool;

class RayShoot : public DamageBase {
 public:
  static void Reflect(engine::Fields<RayShoot>& f);

  int Range = 10000;                          ///< world units
  engine::Vector3 AimPoint;                   ///< end point of the last shot
  engine::Ref<engine::GameObject> Explosion;  ///< spawned at the end point
  float LifeTime = 1.0f;                      ///< seconds until the shot is retired
  engine::Ref<engine::LineRenderer> Trail;    ///< visible line; absent means none

  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  void fire();

  engine::Ref<ObjectPool> objPool;
  bool actived = false;  ///< fired its first ray; a reused shot fires when it is enabled
};

}  // namespace TolmWeaponSystem
