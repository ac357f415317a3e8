// How the level plays, through its own scene data: the READY panel's steering choice and the saved
// setting behind it, keys that hold the stick at a turn a player can aim with, camera rigs that
// cycle three views in every scene, and enemies that start ahead of the player and close in.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/ui/UiWidgets.h"
#include "engine/visual/Camera.h"
#include "flight/FlightSystem.h"
#include "flight/FlightView.h"
#include "flight/PlayerController.h"
#include "game/ControlBindings.h"
#include "game/ControlMap.h"
#include "game/GameScenes.h"

namespace {

using game_test::GameScenes;

engine::GameObject& jet(GameScenes& s, GameController& gc) {
  return *s.find("/PlayerStart/Player" + std::to_string(gc.Weaponselected) + "/Jet");
}

// The one enabled camera among a rig's list.
engine::Camera* shownCamera(CorvaneKit::FlightView& rig) {
  engine::Camera* shown = nullptr;
  for (auto& e : rig.Cameras)
    if (auto* c = e ? e->GetComponent<engine::Camera>() : nullptr; c && c->enabled) {
      EXPECT_EQ(shown, nullptr) << "two cameras of the list are on";
      shown = c;
    }
  return shown;
}

}  // namespace

TEST(FightPlay, TheReadyPanelOffersTheSteeringUntilOneIsChosen) {
  GameScenes s;
  s.level();
  s.seconds(12.1);
  EXPECT_EQ(s.pref("Steering", -1), -1);
  ASSERT_TRUE(s.press("SteerByStick"));
  EXPECT_EQ(s.pref("Steering", -1), 1);
  EXPECT_FALSE(s.press("SteerByDrag"));  // the choice is made: it goes away
  ASSERT_TRUE(s.press("StartGame"));
  s.frames(1);
  EXPECT_TRUE(jet(s, s.controller()).GetComponent<CorvaneKit::PlayerController>()->StickSteering);
  s.frames(1);
  EXPECT_EQ(s.find("/Canvas/Controls/SteerHint")->GetComponent<engine::UIText>()->text, "HOLD AND PUSH TO STEER");

  // The next level start has nothing to ask, and flies with the stick.
  s.level();
  s.seconds(12.1);
  EXPECT_FALSE(s.press("SteerByStick"));
  ASSERT_TRUE(s.press("StartGame"));
  s.frames(1);
  auto* control = jet(s, s.controller()).GetComponent<CorvaneKit::PlayerController>();
  EXPECT_TRUE(control->StickSteering);

  // The pause screen switches it back and forth, for this flight and the next.
  s.world.input().buttonReleased("Pause");
  s.frames(1);
  ASSERT_TRUE(s.press("ToggleSteering"));
  EXPECT_EQ(s.pref("Steering", -1), 0);
  EXPECT_EQ(s.find("/Canvas/PausePanel/Steering/SteeringLabel")->GetComponent<engine::UIText>()->text, "STEERING: DRAG");
  ASSERT_TRUE(s.press("Resume"));
  EXPECT_FALSE(control->StickSteering);
}

TEST(FightPlay, KeysHoldTheStickAtATurnAPlayerCanAimWith) {
  GameScenes s;
  s.setPref("Steering", 1);
  GameController& gc = s.playing();
  engine::GameObject& j = jet(s, gc);
  CorvaneKit::ControlMap keys(CorvaneKit::ControlBindings::Load(s.world.scenes().assetDir() + "/config/controls.json"));
  const engine::Vector2 screen{static_cast<float>(s.world.screen.width), static_cast<float>(s.world.screen.height)};
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      keys.frame(1.0f / 60, screen, s.world.input());
      s.frames(1);
    }
  };
  auto heading = [&j] { return j.transform().eulerAngles().y; };
  const float before = heading();
  keys.event({engine::DeviceEvent::Kind::Key, "RightArrow", true, 0}, screen, s.world.input());
  frames(48);  // 0.8 s
  float turned = std::fmod(heading() - before + 360.0f, 360.0f);
  EXPECT_GT(turned, 30.0f);
  EXPECT_LT(turned, 90.0f);  // not so fast that a tap overshoots
  keys.event({engine::DeviceEvent::Kind::Key, "RightArrow", false, 0}, screen, s.world.input());
  frames(60);
  const float settled = heading();
  frames(60);
  EXPECT_LT(std::fabs(std::remainder(heading() - settled, 360.0f)), 5.0f);  // let go: the turn ends
}

TEST(FightPlay, EveryCameraRigCyclesChaseCockpitAndAFarChase) {
  for (const char* scene : {"level", "Classic", "Modern", "Invasion", "StarFighter", "dogfight", "range"}) {
    GameScenes s;
    s.loadScene(scene);
    s.frames(1);
    if (std::string(scene) == "level") {
      s.seconds(12.1);
      ASSERT_TRUE(s.press("StartGame"));
    }
    s.frames(2);
    auto* rig = engine::FindObjectOfType<CorvaneKit::FlightView>();
    ASSERT_NE(rig, nullptr) << scene;
    ASSERT_EQ(rig->Cameras.size(), 3u) << scene;  // two listed, then the rig itself
    std::set<engine::Camera*> seen;
    for (int press = 0; press < 3; ++press) {
      s.world.input().buttonReleased("SwitchCameras");
      s.frames(2);
      engine::Camera* shown = shownCamera(*rig);
      ASSERT_NE(shown, nullptr) << scene << " press " << press;
      EXPECT_EQ(engine::Camera::main(), shown) << scene;  // what the HUD projects through
      seen.insert(shown);
    }
    EXPECT_EQ(seen.size(), 3u) << scene;
  }
}

TEST(FightPlay, TheFirstEnemiesAreAheadAFewKilometresOutAndClosing) {
  for (unsigned long long seed : {1ull, 2ull, 3ull, 4ull, 5ull, 6ull}) {
    GameScenes s;
    s.world.random.seed_(seed);
    GameController& gc = s.playing();
    engine::Transform& me = jet(s, gc).transform();
    std::vector<engine::GameObject*> enemies;
    s.world.FindGameObjectsWithTag("Enemy", enemies);
    float nearest = 1e9f, dot = 0;
    engine::Vector3 at;
    for (engine::GameObject* e : enemies) {
      if (!e->GetComponent<CorvaneKit::FlightSystem>()) continue;  // ground targets
      const float d = (e->transform().position() - me.position()).magnitude();
      if (d < nearest) nearest = d, at = e->transform().position();
    }
    dot = engine::Vector3::Dot((at - me.position()).normalized(), me.forward());
    EXPECT_GT(nearest, 1500.0f) << seed;
    EXPECT_LT(nearest, 4500.0f) << seed;
    EXPECT_GT(dot, 0.9f) << seed;  // within about 25 degrees of the nose
    s.seconds(3);
    float later = 1e9f;
    s.world.FindGameObjectsWithTag("Enemy", enemies);
    for (engine::GameObject* e : enemies)
      if (e->GetComponent<CorvaneKit::FlightSystem>())
        later = std::min(later, (e->transform().position() - me.position()).magnitude());
    EXPECT_LT(later, nearest - 300.0f) << seed;  // closing
  }
}
