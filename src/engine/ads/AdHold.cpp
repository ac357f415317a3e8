#include "engine/ads/AdHold.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace engine::ads {

namespace {
struct HoldSlot {
  std::vector<Ref<AdHold>> open;  ///< enabled holds that last while they show
  double until = 0;               ///< unscaled time before which no interstitial opens
};
}  // namespace

void AdHold::Reflect(Fields<AdHold>& f) {
  f.Field("whileShown", &AdHold::whileShown);
  f.Field("forSeconds", &AdHold::forSeconds);
}

void AdHold::OnEnable() {
  World& w = gameObject().world();
  HoldSlot& s = w.slot<HoldSlot>();
  // Kept in the world, not on the panel: leaving the result early does not let the ad in sooner.
  if (forSeconds > 0) s.until = std::max(s.until, w.time.unscaledTime + static_cast<double>(forSeconds));
  s.open.push_back(this);
}

void AdHold::OnDisable() {
  std::erase_if(gameObject().world().slot<HoldSlot>().open, [this](const Ref<AdHold>& h) { return !h || h.get() == this; });
}

bool interstitialHeld(World& world, double now) {
  HoldSlot& s = world.slot<HoldSlot>();
  if (now < s.until) return true;
  return std::any_of(s.open.begin(), s.open.end(), [](const Ref<AdHold>& h) {
    const AdHold* a = h.get();
    return a && a->whileShown && a->enabled() && a->gameObject().activeInHierarchy() && !a->gameObject().destroyPending();
  });
}

}  // namespace engine::ads

namespace engine::ads {
CORVANE_COMPONENT(AdHold)
}
