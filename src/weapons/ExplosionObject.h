#pragma once
// Throws debris: a number of pieces with random offsets, sizes and pushes, plus a sound, at every
// enable of its object.
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/math/Vector3.h"

namespace TolmWeaponSystem {

class ExplosionObject : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<ExplosionObject>& f);

  engine::Vector3 Force;                 ///< per-axis amplitude of the random push
  engine::Ref<engine::GameObject> Prefab;  ///< a debris piece
  int Num = 0;                           ///< pieces per blast
  int Scale = 20;                        ///< uniform scale of a piece
  std::vector<engine::AudioClip> Sounds;
  float LifeTimeObject = 2.0f;           ///< seconds a piece lives
  bool RandomScale = false;              ///< size drawn from [1, Scale)

  void OnEnable() override;
};

}  // namespace TolmWeaponSystem
