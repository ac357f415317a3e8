#pragma once
// The kill moment: each time the mission's kill count rises, a popup names the kill and the coins
// it earns ("ENEMY DOWN", "+50 COINS") for Seconds, growing in and fading out. It only reads the
// count; the mission flow's own timing (complete, payment) is untouched.
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {
template <class T>
class Fields;
}

namespace CorvaneKit {

class KillPopup : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<KillPopup>& f);

  int CoinsPerKill = 50;      ///< what the mission pays for each kill
  float Seconds = 2.5f;       ///< game seconds the popup stays
  float FontSize = 34;        ///< layout units
  engine::Color Colour{1, 0.84f, 0.3f, 1};

  void Start() override;
  void Update() override;
  void OnGUI() override;

  bool showing() const;
  /// Kills in the latest popup (several at once show as one, "2 ENEMIES DOWN").
  int lastKills() const { return popupKills_; }

 private:
  int seen_ = -1;  ///< the count last read; -1 before the first read
  int popupKills_ = 0;
  float popupTime_ = -1e9f;
};

}  // namespace CorvaneKit
