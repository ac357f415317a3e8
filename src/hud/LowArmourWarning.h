#pragma once
// The low-armour warning on the player's aircraft (or a child object of it): when its hit points fall to Threshold of full
// health or below, an alarm sounds and the device vibrates, once each time the armour drops into
// that band; while it stays there a blinking "LOW ARMOUR" shows under the armour bar.
#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {
template <class T>
class Fields;
}

namespace CorvaneKit {

class FlightSystem;

class LowArmourWarning : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<LowArmourWarning>& f);

  float Threshold = 0.3f;            ///< fraction of full health
  engine::AudioClip Sound;           ///< the alarm; none = silent
  float VibrateSeconds = 0.5f;       ///< 0 = no vibration
  engine::Color Colour{1, 0.3f, 0.2f, 1};
  float FontSize = 26;               ///< layout units

  void Start() override;
  void Update() override;
  void OnGUI() override;

  bool warning() const { return low_; }
  /// The fraction of full health the aircraft has now (1 without a flight model).
  float armour() const;

 private:
  engine::Ref<FlightSystem> flight;
  int startHealth_ = 0;
  bool low_ = false;
};

}  // namespace CorvaneKit
