#pragma once
// The behaviour on the ad network's overlay object: its page buttons call these operations by
// name, and its GUI pass records the page in front, so the GUI record shows what the player sees.
#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

namespace engine::ads {

class AdPageControls : public Behaviour {
 public:
  static void Reflect(Fields<AdPageControls>& f);
  void OnGUI() override;
  void CloseAd();
  void ForfeitReward();
  void KeepWatching();
  void AgreeConsent();
  void DeclineConsent();
};

}  // namespace engine::ads
