#pragma once
// The damage flash of the player's aircraft: every hit it takes shows, from the GUI pass of that
// same frame, an arc round the crosshair turned toward where the hit came from, fading over
// FlashSeconds, and gives the device a short vibration. A hit with no attacker (a crash) lights
// the arc on every side. It sits on the aircraft or on a child object of it (its GUI elements are
// owned by the object it sits on): on the aircraft it takes the "ApplyDamage" messages; anywhere
// it also notices a drop of the hit points of the aircraft's holder, with the holder's last
// attacker for the direction.
#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "weapons/DamageManager.h"
#include "weapons/DamagePack.h"

namespace engine {
template <class T>
class Fields;
}

namespace CorvaneKit {

class HitIndicator : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<HitIndicator>& f);

  engine::Texture Arc;                        ///< drawn pointing up, then turned toward the hit
  float FlashSeconds = 0.8f;                  ///< game seconds from full strength to gone
  float Radius = 120;                         ///< layout units from the screen centre to the arc
  float ArcWidth = 200;                       ///< layout units
  engine::Color Tint{1, 0.25f, 0.15f, 0.95f};
  float VibrateSeconds = 0.06f;               ///< per hit; 0 = none

  void ApplyDamage(int damage);
  void ApplyDamage(TolmWeaponSystem::DamagePack damage);
  void Start() override;
  void OnGUI() override;

  /// Screen bearing of the last hit, degrees clockwise from straight ahead (tests).
  float bearing() const { return bearing_; }
  bool showing() const;

 private:
  void hit(engine::GameObject* from);
  /// A drop of the holder's hit points since the last look that no message reported.
  void watchHolder();
  engine::Ref<TolmWeaponSystem::DamageManager> holder_;
  int lastHP_ = 0;
  bool messaged_ = false;  ///< a hit message came since the last look at the holder
  float hitTime_ = -1e9f;
  float bearing_ = 0;
  bool directed_ = false;
};

}  // namespace CorvaneKit
