/*
 * Links the overlay's page buttons to the ad network: a button calls an operation by its
 * registered name, and the method behind it forwards the call to the current world's network. The
 * network is looked up anew for each call and never stored here. OnGUI separately records a
 * full-screen box with the page's title while a page is open.
 */
#include "engine/ads/AdPageControls.h"

#include "engine/ads/HouseAdNetwork.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"

namespace engine::ads {

namespace {
// The cast gives nullptr when the world's ad service is of another type; callers then do nothing.
HouseAdNetwork* network() { return dynamic_cast<HouseAdNetwork*>(&World::require().ads()); }
}  // namespace

void AdPageControls::Reflect(Fields<AdPageControls>& f) {
  // These names must match the operation names given to the buttons in AdWidgets.cpp.
  f.Method("CloseAd", &AdPageControls::CloseAd);
  f.Method("ForfeitReward", &AdPageControls::ForfeitReward);
  f.Method("KeepWatching", &AdPageControls::KeepWatching);
  f.Method("AgreeConsent", &AdPageControls::AgreeConsent);
  f.Method("DeclineConsent", &AdPageControls::DeclineConsent);
}

void AdPageControls::OnGUI() {
  HouseAdNetwork* n = network();
  if (!n || n->page() == PageKind::None) return;
  World& w = World::require();
  const char* title = n->page() == PageKind::Interstitial    ? "Advertisement"
                      : n->page() == PageKind::RewardedVideo ? "Rewarded video"
                                                             : "";  // the dialog's own title says it
  GUI::Box(Rect{0, 0, static_cast<float>(w.screen.width), static_cast<float>(w.screen.height)}, title);
}

void AdPageControls::CloseAd() {
  if (HouseAdNetwork* n = network()) n->CloseAd();
}
void AdPageControls::ForfeitReward() {
  if (HouseAdNetwork* n = network()) n->ForfeitReward();
}
void AdPageControls::KeepWatching() {
  if (HouseAdNetwork* n = network()) n->KeepWatching();
}
void AdPageControls::AgreeConsent() {
  if (HouseAdNetwork* n = network()) n->AgreeConsent();
}
void AdPageControls::DeclineConsent() {
  if (HouseAdNetwork* n = network()) n->DeclineConsent();
}

}  // namespace engine::ads

namespace engine::ads {
CORVANE_COMPONENT(AdPageControls)
}
