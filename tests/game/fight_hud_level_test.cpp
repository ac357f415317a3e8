// What the level shows during a fight, through its own scene data: the kill popup, the fire
// button's caption and the throttle strip's setting, the hint for the device in use, and the edge
// of the combat area on a long straight flight.
#include <gtest/gtest.h>

#include "engine/gui/Gui.h"
#include "engine/gui/GuiLayout.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/UiWidgets.h"
#include "flight/FlightSystem.h"
#include "flight/PlayerController.h"
#include "game/BoundaryWarning.h"
#include "game/GameScenes.h"
#include "hud/KillPopup.h"
#include "weapons/DamagePack.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

namespace {

using game_test::GameScenes;

engine::GameObject& jet(GameScenes& s, GameController& gc) {
  return *s.find("/PlayerStart/Player" + std::to_string(gc.Weaponselected) + "/Jet");
}

bool labelShows(GameScenes& s, const std::string& text) {
  for (const std::string& t : s.world.gui().texts())
    if (t == text) return true;
  return false;
}

std::string text(GameScenes& s, const std::string& path) { return s.find(path)->GetComponent<engine::UIText>()->text; }

}  // namespace

// What the run report lists: the hit's element is there 0.1 s after the first hit, and gone later.
TEST(FightHudLevel, TheFirstHitShowsAnElementOwnedByHitIndicator) {
  GameScenes s;
  GameController& gc = s.playing();
  auto owned = [&s](const std::string& owner) {
    int n = 0;
    for (const engine::gui::Element& e : engine::gui::layout(s.world)) n += e.owner == owner;
    return n;
  };
  EXPECT_EQ(owned("HitIndicator"), 0);
  engine::GameObject* enemy = nullptr;
  for (engine::GameObject* e : s.world.FindGameObjectsWithTag("Enemy"))
    if (e->GetComponent<CorvaneKit::FlightSystem>()) enemy = e;
  ASSERT_NE(enemy, nullptr);
  jet(s, gc).SendMessage("ApplyDamage", TolmWeaponSystem::DamagePack{40, enemy});
  s.seconds(0.1);
  EXPECT_EQ(owned("HitIndicator"), 1);
  s.seconds(1.0);
  EXPECT_EQ(owned("HitIndicator"), 0);
  // A hit that only lowers the hit points (no message reaches the indicator) shows as well.
  jet(s, gc).GetComponent<CorvaneKit::FlightSystem>()->HP -= 40;
  s.frames(1);
  EXPECT_EQ(owned("HitIndicator"), 1);
}

// The hit arc turns toward the vehicle a hit names: every enemy gun names its own vehicle, not the
// group the level keeps it in.
TEST(FightHudLevel, EveryEnemyWeaponNamesItsOwnVehicle) {
  GameScenes s;
  s.playing();
  int launchers = 0;
  for (engine::GameObject* e : s.world.FindGameObjectsWithTag("Enemy"))
    for (auto* l : e->GetComponentsInChildren<TolmWeaponSystem::WeaponLauncher>()) {
      ++launchers;
      EXPECT_EQ(l->Owner.get(), e) << e->name << "/" << l->gameObject().name;
    }
  EXPECT_GT(launchers, 3);
}

TEST(FightHudLevel, AKillShowsThePopupWithItsCoinsAndCompleteKeepsItsTime) {
  GameScenes s;
  GameController& gc = s.playing();
  EXPECT_FALSE(labelShows(s, "ENEMY DOWN"));
  for (engine::GameObject* e : s.world.FindGameObjectsWithTag("Enemy"))
    if (e->GetComponent<CorvaneKit::FlightSystem>()) {
      e->SendMessage("ApplyDamage", TolmWeaponSystem::DamagePack{100000, &jet(s, gc)});
      break;
    }
  s.frames(2);
  EXPECT_TRUE(labelShows(s, "ENEMY DOWN"));
  EXPECT_TRUE(labelShows(s, "+50 COINS"));
  // Level 1 wants one kill: Complete still comes 3 s after it, the popup having shown meanwhile.
  s.seconds(2.9);
  EXPECT_FALSE(s.shown(gc, 4));
  s.seconds(0.2);
  EXPECT_TRUE(s.shown(gc, 4));
}

TEST(FightHudLevel, FireCaptionFollowsTheWeaponAndTheStripShowsItsSetting) {
  GameScenes s;
  GameController& gc = s.playing();
  const std::string caption = "/Canvas/Controls/ShootButton" + std::to_string(gc.Weaponselected) + "/Weapons";
  EXPECT_EQ(text(s, caption), "CANNON");
  ASSERT_TRUE(s.press("SwitchWeapon"));  // the level's WEAPON button
  s.frames(1);
  EXPECT_EQ(text(s, caption), "MISSILE RACK");
  EXPECT_TRUE(labelShows(s, "MISSILE RACK  " + std::to_string(jet(s, gc).GetComponent<CorvaneKit::FlightSystem>()
                                                                      ->WeaponControl->GetCurrentWeapon()
                                                                      ->Ammo)));

  EXPECT_EQ(text(s, "/Canvas/Controls/ThrottleHint"), "THROTTLE 0%");
  // A finger on the strip a quarter of the way across: half throttle (the strip spans the left half).
  s.world.input().fingerDown(5, {320, 20});
  s.frames(2);
  s.world.input().fingerUp(5);
  s.frames(2);
  EXPECT_EQ(text(s, "/Canvas/Controls/ThrottleHint"), "THROTTLE 50%");
  EXPECT_NEAR(s.find("/Canvas/Controls/ThrottleSetting")->GetComponent<engine::UIImage>()->fillAmount, 0.5f, 0.01f);
}

TEST(FightHudLevel, HintsNameTheInputsOfTheDeviceInUse) {
  GameScenes s;
  GameController& gc = s.playing();
  // The level shows its own thumb-sized controls instead of the help block; the block's hint line
  // is the one the demo scenes show.
  jet(s, gc).GetComponent<CorvaneKit::PlayerController>()->ShowHowto = true;
  s.frames(1);
  const std::string touch = "Steer: drag on the left. Throttle: the bottom strip. Fire: hold the right side.";
  EXPECT_TRUE(labelShows(s, touch));
  EXPECT_EQ(text(s, "/Canvas/Controls/SteerHint"), "DRAG TO STEER");
  s.world.input().keyPress("Q");
  s.frames(2);
  EXPECT_FALSE(labelShows(s, touch));
  EXPECT_TRUE(labelShows(s, "Steer: arrows or WASD. Fire: Space. Weapon: Q. View: C. Pause: Esc."));
  EXPECT_EQ(text(s, "/Canvas/Controls/SteerHint"), "ARROWS OR WASD TO STEER");
  s.world.input().fingerDown(3, {900, 400});
  s.frames(2);
  EXPECT_TRUE(labelShows(s, touch));
}

TEST(FightHudLevel, AStraightFlightWithNoEnemiesIsWarnedTurnedBackAndStaysOverTheGround) {
  GameScenes s;
  GameController& gc = s.playing();
  // No enemies: whatever the mission or its spawner puts up is switched off before it flies.
  auto noEnemies = [&s] {
    for (engine::GameObject* e : s.world.FindGameObjectsWithTag("Enemy")) e->SetActive(false);
  };
  engine::GameObject& player = jet(s, gc);
  auto* edge = player.GetComponentInChildren<CorvaneKit::BoundaryWarning>();
  ASSERT_NE(edge, nullptr);
  engine::Terrain* ground = s.world.FindObjectOfType<engine::Terrain>();
  ASSERT_NE(ground, nullptr);
  const engine::Vector3 lo = ground->transform().position();
  // Straight and level at full throttle: the strip slid to its end, then the finger lifted (the
  // setting stays), and no steering from then on.
  s.world.input().fingerDown(5, {639, 20});
  s.frames(2);
  s.world.input().fingerUp(5);
  bool warned = false, shown = false, turned = false;
  float farthest = 0;
  for (int frame = 0; frame < 180 * 60; ++frame) {
    noEnemies();
    s.frames(1);
    ASSERT_TRUE(player.activeInHierarchy()) << "the jet was lost at frame " << frame;
    const engine::Vector3 p = player.transform().position();
    ASSERT_TRUE(p.x > lo.x && p.x < lo.x + ground->size.x && p.z > lo.z && p.z < lo.z + ground->size.z)
        << "left the ground at " << frame / 60.0 << " s: " << p.x << ", " << p.z;
    ASSERT_GT(p.y, lo.y + ground->SampleHeight(p)) << "flew into the ground at " << frame / 60.0 << " s, game time " << s.world.time.time;
    warned = warned || edge->warning();
    if (edge->warning() && !shown && labelShows(s, "RETURN TO THE COMBAT AREA"))
      for (const engine::gui::Element& e : engine::gui::layout(s.world))
        shown = shown || (e.owner == "BoundaryWarning" && e.text == "RETURN TO THE COMBAT AREA");
    turned = turned || edge->turningBack();
    farthest = std::max(farthest, edge->distance());
  }
  EXPECT_TRUE(warned);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(turned);
  EXPECT_LT(farthest, edge->TurnBackRadius + 1500) << "the turn back overshoots far";
  EXPECT_FALSE(s.shown(gc, 4)) << "not failed";
}
