#pragma once
// A shot that flies straight along its nose at a set speed or, pushed by its launcher, flies under
// physics with its nose along its flight path.
#include "engine/core/Object.h"
#include "weapons/WeaponBase.h"

namespace engine {
class Rigidbody;
}

namespace TolmWeaponSystem {

class MoverBullet : public WeaponBase {
 public:
  static void Reflect(engine::Fields<MoverBullet>& f);

  int Lifetime = 0;        ///< seconds until it retires (0: at once)
  float Speed = 80;        ///< units per second along the nose
  float SpeedMax = 80;
  float SpeedMult = 1.0f;  ///< growth of Speed per second of physics time

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  float speedTemp = 0;  ///< Speed as set in the template
  engine::Ref<engine::Rigidbody> body_;
};

}  // namespace TolmWeaponSystem
