#pragma once
// The game's own scenes in a headless world: the level and the menu with their controllers, and
// the few ways tests reach into them (panels by index, buttons by name, saved keys).
#include <string>

#include <memory>

#include "engine/ads/HouseAdNetwork.h"
#include "engine/ads/NetworkSettings.h"
#include "engine/core/World.h"
#include "engine/gui/Pressable.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "game/GameController.h"
#include "game/MenuManager.h"
#include "support/TestWorld.h"

namespace game_test {

class GameScenes : public testing_support::TestWorld {
 public:
  /// The run's house-ad network as the game sets it up: the asset folder's settings, seeded.
  GameScenes() {
    world.random.seed_(7);
    auto network = std::make_unique<engine::ads::HouseAdNetwork>();
    network->configure(engine::ads::NetworkSettings::load(world.scenes().assetDir() + "/ads/network.json"));
    network->seed(7);
    world.setAds(std::move(network));
  }

  engine::ads::HouseAdNetwork& network() { return dynamic_cast<engine::ads::HouseAdNetwork&>(world.ads()); }
  /// Interstitials as soon as they have loaded: the frequency caps off, for tests of the rest.
  void uncapInterstitials() {
    engine::ads::NetworkSettings s = network().settings();
    s.interstitialGap = s.firstInterstitial = 0;
    network().configure(s);
  }
  /// Runs frames until `done` holds (at most `limit` seconds); the unscaled time then.
  template <class F>
  double until(F done, double limit = 30) {
    for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i) frames(1);
    return world.time.unscaledTime;
  }

  int pref(const std::string& key, int def = 0) { return world.prefs().getInt(key, def); }
  void setPref(const std::string& key, int v) { world.prefs().setInt(key, v); }
  /// Taps the topmost showing button with this object name or caption, as a player would, and runs
  /// the frame that handles the tap. False when no such button shows.
  bool press(const std::string& button) {
    auto at = engine::gui::findPressable(world, button);
    if (!at) return false;
    world.input().click(*at);
    frames(1);
    return true;
  }
  void backKey() {
    world.input().keyPress("Escape");
    frames(1);
  }
  std::string scene() { return world.scenes().active().name; }

  GameController& level() {
    loadScene("level");
    frames(1);
    return controller();
  }
  GameController& controller() { return *find("GameController")->GetComponent<GameController>(); }
  /// Loading wait (10 s), then the start panel freezes time (2 s later); then Start.
  GameController& playing() {
    GameController& gc = level();
    seconds(12.1);
    press("StartGame");
    frames(1);
    return gc;
  }
  bool shown(const GameController& gc, int panel) { return gc.Panels.at(panel)->activeInHierarchy(); }

  MenuManager& menu() {
    loadScene("menu");
    frames(1);
    return menuManager();
  }
  MenuManager& menuManager() { return *find("MenuManager")->GetComponent<MenuManager>(); }
  bool shown(const MenuManager& m, int panel) { return m.Panels.at(panel)->activeInHierarchy(); }
};

}  // namespace game_test
