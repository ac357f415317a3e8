#pragma once
// Moments an interstitial must not cover, marked on the panels that show them: while a panel with
// `whileShown` is open (play, a pause) no interstitial opens, and once a panel with `forSeconds`
// has shown (a mission's result) none opens until it has been in view that long, in real seconds.
// An interstitial asked for meanwhile waits in the network and opens when the hold ends.
#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class Fields;
class World;
}  // namespace engine

namespace engine::ads {

class AdHold : public Behaviour {
 public:
  static void Reflect(Fields<AdHold>& f);

  bool whileShown = false;  ///< no interstitial while this panel is open
  float forSeconds = 0;     ///< no interstitial until this panel has shown this long

  void OnEnable() override;
  void OnDisable() override;
};

/// Whether an interstitial must wait now (unscaled time `now`).
bool interstitialHeld(World& world, double now);

}  // namespace engine::ads
