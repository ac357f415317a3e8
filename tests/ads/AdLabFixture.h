/*
 * Sets up a world with a configured house ad network, then loads the ad lab scene into it, so the
 * scene starts with the network already in place. The helpers step time, press buttons by name and
 * read back texts, the network's report and the stored reward.
 */
#pragma once
// The ad lab scene headless, with the house network set up for a test.
#include <string>

#include "ads/AdManager.h"
#include "engine/ads/HouseAdNetwork.h"
#include "engine/core/World.h"
#include "engine/ui/UiWidgets.h"
#include "progress/SavedProgress.h"
#include "support/TestWorld.h"

namespace adtest {

inline const std::string kBanner = "38c01f407b6821ef6dae964939a73e35";
inline const std::string kNative = "2141b3a7016201c6209862add080a3cc";
inline const std::string kInterstitial = "94a2b900fd9c8c2056e9f14b6bf25840";
inline const std::string kRewarded = "13002f844a5a094307e076b37dbcf044";

struct AdLab {
  testing_support::TestWorld tw;
  engine::ads::HouseAdNetwork* net = nullptr;

  explicit AdLab(const std::string& overrides = "", bool load = true) {
    auto n = std::make_unique<engine::ads::HouseAdNetwork>();
    engine::ads::NetworkSettings s;
    s.video = 5;
    s.closeAfter = 3;
    s.interstitialGap = s.firstInterstitial = 0;  // interstitials at once, unless a test caps them
    // Overrides are applied last, so a test's values win over the defaults above.
    if (!overrides.empty()) s.override(overrides);
    n->configure(s);
    // The raw pointer is taken before ownership moves to the world, and is usable only while the
    // world keeps this network.
    net = n.get();
    tw.world.setAds(std::move(n));
    if (load) tw.loadScene("adlab");
  }
  void seconds(double s) { tw.seconds(s); }
  // A failed assertion leaves only this helper; the calling test runs on.
  void press(const std::string& name) { ASSERT_TRUE(engine::ui::clickButton(tw.world, name)) << name; }
  std::string notice() { return text("Notice"); }
  std::string text(const std::string& name) {
    auto texts = engine::ui::activeTexts(tw.world);
    return texts.count(name) ? texts[name] : "<none>";
  }
  nlohmann::json ads() {
    nlohmann::json j;
    net->report(j);
    return j;
  }
  int reward() { return progress::Read(progress::Reward); }
  AdManager* manager() { return AdManager::_Instance.get(); }
};

}  // namespace adtest
