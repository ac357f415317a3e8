// The level scene's mission flow, driven through its own scene data: timeline, kills, death and the
// save-life offer, pause, outcomes and the hand-offs to the next scene.
#include <gtest/gtest.h>

#include <climits>

#include "engine/app/Lifecycle.h"
#include "flight/FlightSystem.h"
#include "game/AdBreaks.h"
#include "game/GameScenes.h"
#include "weapons/DamagePack.h"
#include "weapons/GameSeams.h"
#include "weapons/WeaponLauncher.h"

namespace {

using game_test::GameScenes;

// Aircraft are numbered from 0, as in the stored weapon choice. The lookup is dereferenced
// unchecked, so the level must already be loaded.
engine::GameObject& jet(GameScenes& s, int aircraft) {
  return *s.find("/PlayerStart/Player" + std::to_string(aircraft) + "/Jet");
}

// A hit from the player's aircraft that destroys the first live enemy jet.
void killOneEnemy(GameScenes& s, GameController& gc) {
  // Objects tagged Enemy without a flight system are passed over, so the hit goes to a jet.
  for (engine::GameObject* e : s.world.FindGameObjectsWithTag("Enemy"))
    if (e->GetComponent<CorvaneKit::FlightSystem>()) {
      // The pack names the player's jet as the shooter, which is what gets the kill credited to
      // the player.
      e->SendMessage("ApplyDamage", TolmWeaponSystem::DamagePack{100000, &jet(s, gc.Weaponselected)});
      return;
    }
  // Ends only this helper; the calling test carries on and will fail again at its own checks.
  FAIL() << "no enemy jet in the level";
}

// Sends a bare number instead of a pack, so no shooter is named. The amount is far above the 3000
// hit points of the strongest aircraft.
void shootDownPlayer(GameScenes& s, GameController& gc) { jet(s, gc.Weaponselected).SendMessage("ApplyDamage", 1000000); }

// Stands in for the run's ad manager (a level started on its own has none): it takes the request
// for a video, and the test writes the outcome as the manager would.
class HeldVideo : public engine::Behaviour, public AdBreaks {
 public:
  void ShowInterstitial() override {}
  void showRewardedVideo() override {}
};

void holdVideos(GameScenes& s) {
  auto* ads = s.world.CreateObject("Ads")->AddComponent<HeldVideo>();
  AdBreaks::Register(*ads, *ads);
}

// Walks the opening timeline: loading panels for 10 s, the start panel, its button 2 s later with
// time frozen, then play, and the enemy spawner 5 s after that. Each wait runs 0.05 s past its
// mark so that frame rounding cannot leave it just short.
TEST(LevelFlow, LoadingWaitStartPanelThenPlay) {
  GameScenes s;
  GameController& gc = s.level();
  EXPECT_TRUE(s.shown(gc, 6));
  EXPECT_TRUE(s.shown(gc, 7));
  EXPECT_FALSE(s.shown(gc, 0));
  EXPECT_FALSE(gc.Players[0]->activeSelf());
  // Adds up the active flags, so the check is that exactly one environment is on, whichever it is.
  int environments = 0;
  for (auto& e : gc.Environment) environments += e->activeSelf();
  EXPECT_EQ(environments, 1);

  s.seconds(10.05);
  EXPECT_FALSE(s.shown(gc, 6));
  EXPECT_FALSE(s.shown(gc, 7));
  EXPECT_TRUE(s.shown(gc, 0));
  EXPECT_FALSE(gc.Startbtn->activeSelf());
  EXPECT_FALSE(s.press("StartGame"));
  s.seconds(2.05);
  EXPECT_EQ(s.world.time.timeScale, 0);
  ASSERT_TRUE(s.press("StartGame"));

  EXPECT_EQ(s.world.time.timeScale, 1);
  EXPECT_TRUE(gc.Players[0]->activeSelf());
  EXPECT_FALSE(gc.Players[1]->activeSelf());
  EXPECT_TRUE(gc.ShootButton[0]->activeSelf());
  EXPECT_FALSE(gc.Animationobj->activeSelf());
  EXPECT_TRUE(s.shown(gc, 1));
  EXPECT_TRUE(s.shown(gc, 7));
  EXPECT_FALSE(s.shown(gc, 0));
  EXPECT_EQ(gc.Enemytextfield->text, "0 / 1");
  EXPECT_EQ(gc.PlayerInitailHealth, 1000);
  // The anchor that carries the aircraft now stands on the chosen start pose.
  engine::Vector3 anchor = gc.playerpos[0]->transform().position();
  engine::Vector3 pose = gc.playerpos[gc.startPose()]->transform().position();
  EXPECT_NEAR((anchor - pose).magnitude(), 0, 1e-3);

  EXPECT_FALSE(gc.Enemyspawner->activeSelf());
  s.seconds(5.05);
  EXPECT_TRUE(gc.Enemyspawner->activeSelf());
}

TEST(LevelFlow, FirstKillAtLevelZeroCompletesAndNextOpensTheLevelSelect) {
  GameScenes s;
  GameController& gc = s.playing();
  // The target is the level number plus one, so at level 0 a single kill completes the mission.
  // The outcome is shown 3 s later.
  killOneEnemy(s, gc);
  s.frames(2);
  EXPECT_EQ(gc.Enemytextfield->text, "1 / 1");
  EXPECT_TRUE(gc.completionScheduled());
  s.seconds(3.05);
  EXPECT_EQ(s.world.time.timeScale, 0);
  EXPECT_TRUE(s.shown(gc, 4));
  EXPECT_FALSE(s.shown(gc, 1));
  EXPECT_FALSE(s.shown(gc, 7));
  EXPECT_FALSE(gc.Players[0]->activeSelf());
  EXPECT_TRUE(gc.Gameovercamera->activeSelf());
  // Each kill pays 50 coins. The store began empty, so the run's figures and the totals agree
  // here.
  EXPECT_EQ(gc.GameOverText[0]->text, "Enemies Killed : 1\nTotal Coins : 50 \nTotal Enemies Killed : 1\nTotal Coins : 50");
  EXPECT_EQ(s.pref("Level"), 1);
  EXPECT_EQ(s.pref("Coins"), 50);
  EXPECT_EQ(s.pref("TotalKills"), 1);

  // The back key does not pause a finished mission.
  s.backKey();
  EXPECT_FALSE(s.shown(gc, 2));

  ASSERT_TRUE(s.press("Next"));
  EXPECT_EQ(s.scene(), "menu");
  EXPECT_EQ(s.world.time.timeScale, 1);
  s.frames(1);
  // The menu's controller is looked up afresh, as gc belongs to the level just left.
  MenuManager& m = s.menuManager();
  EXPECT_TRUE(s.shown(m, 2));
  EXPECT_FALSE(s.shown(m, 0));
  EXPECT_EQ(s.pref("Gotolevels"), 0);
}

// The count goes from 1 to 3 with a target of 2, so a check for equality with the target would
// miss it. Setting the count directly stands for two kills landing between ticks.
TEST(LevelFlow, TwoKillsInOneFrameStillCompleteTheMission) {
  GameScenes s;
  s.setPref("Level", 1);
  GameController& gc = s.playing();
  EXPECT_EQ(gc.Enemytextfield->text, "0 / 2");
  // From target - 1 straight past the target: the flow only sees the count at its frame tick.
  TolmWeaponSystem::MissionStatus::Current()->SetEnemieskilled(1);
  s.frames(1);
  EXPECT_FALSE(gc.completionScheduled());
  TolmWeaponSystem::MissionStatus::Current()->SetEnemieskilled(3);
  s.frames(1);
  EXPECT_TRUE(gc.completionScheduled());
  s.seconds(3.05);
  EXPECT_TRUE(s.shown(gc, 4));
  EXPECT_EQ(s.pref("Level"), 2);
  // Pays for the 3 kills counted, not for the 2 asked for: 3 * 50 = 150.
  EXPECT_EQ(s.pref("Coins"), 150);
}

TEST(LevelFlow, RewardedContinueReloadsWithTheKillsAndNoLoadingWait) {
  GameScenes s;
  s.setPref("Level", 2);
  GameController& gc = s.playing();
  holdVideos(s);
  killOneEnemy(s, gc);
  s.frames(1);
  shootDownPlayer(s, gc);
  s.frames(1);
  s.seconds(2.05);
  EXPECT_TRUE(s.shown(gc, 5));
  EXPECT_FALSE(s.shown(gc, 1));
  EXPECT_FALSE(s.shown(gc, 7));
  EXPECT_EQ(s.world.time.timeScale, 0);
  EXPECT_TRUE(gc.Gameovercamera->activeSelf());

  ASSERT_TRUE(s.press("WatchVideo"));
  EXPECT_EQ(s.world.time.timeScale, 1);
  EXPECT_TRUE(gc.waitingForVideo());
  s.frames(3);
  EXPECT_TRUE(gc.waitingForVideo()) << "no outcome yet: keeps waiting";
  s.setPref("reward", 1);
  s.frames(2);

  EXPECT_EQ(s.scene(), "level");
  GameController& again = s.controller();
  EXPECT_EQ(again.Enemieskilled, 1);
  EXPECT_EQ(again.Enemytextfield->text, "1 / 3");
  EXPECT_TRUE(s.shown(again, 1));
  EXPECT_FALSE(s.shown(again, 6)) << "the continued mission is not hidden behind the loading panel";
  EXPECT_TRUE(again.Players[again.Weaponselected]->activeSelf());
  EXPECT_EQ(s.pref("reward"), 0);
  EXPECT_EQ(s.pref("Enemykilled"), 0);
}

TEST(LevelFlow, FailedVideoShowsTheNoticeAndSkipFailsWithTheKillsPaid) {
  GameScenes s;
  s.setPref("Level", 2);
  s.setPref("Coins", 100);
  s.setPref("TotalKills", 10);
  GameController& gc = s.playing();
  holdVideos(s);
  killOneEnemy(s, gc);
  s.frames(1);
  killOneEnemy(s, gc);
  s.frames(1);
  shootDownPlayer(s, gc);
  s.seconds(2.1);
  ASSERT_TRUE(s.press("WatchVideo"));
  s.setPref("reward", 2);
  s.frames(1);
  EXPECT_TRUE(gc.videoerror->activeInHierarchy());
  EXPECT_TRUE(s.shown(gc, 5));
  EXPECT_FALSE(gc.waitingForVideo());
  EXPECT_EQ(s.pref("reward"), 0);

  ASSERT_TRUE(s.press("SkipVideo"));
  s.seconds(2.05);
  EXPECT_TRUE(s.shown(gc, 3));
  EXPECT_FALSE(s.shown(gc, 5));
  EXPECT_EQ(s.world.time.timeScale, 0);
  EXPECT_EQ(gc.GameOverText[1]->text, "Enemies Killed : 2 \nTotal Coins : 100 \nTotal Enemies Killed : 12 \nTotal Coins : 200");
  EXPECT_EQ(s.pref("Coins"), 200);
  EXPECT_EQ(s.pref("TotalKills"), 12);
  EXPECT_EQ(s.pref("Level"), 2);

  ASSERT_TRUE(s.press("Restart"));
  EXPECT_EQ(s.scene(), "level");
  s.frames(1);
  EXPECT_EQ(s.controller().Enemieskilled, 0);
  EXPECT_TRUE(s.shown(s.controller(), 6)) << "a restart goes through the loading wait";
}

// Kills carried into the level (a rewarded continue) come from the store and may be as large as an
// int holds; the balances then stop at the top of the range, never wrapping below where they were.
TEST(LevelFlow, PaymentsSaturateAtTheTopOfTheRange) {
  struct Case {
    int coins, totalKills, carried, coinsAfter, totalKillsAfter;
  } cases[] = {
      {100, 10, 2, 200, 12},
      {INT_MAX, 5, 1, INT_MAX, 6},
      {INT_MAX - 10, INT_MAX, 1, INT_MAX, INT_MAX},
      {7, 3, INT_MAX, INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("coins " + std::to_string(c.coins) + ", kills " + std::to_string(c.totalKills) + ", carried " +
                 std::to_string(c.carried));
    GameScenes s;
    s.setPref("Coins", c.coins);
    s.setPref("TotalKills", c.totalKills);
    s.setPref("Enemykilled", c.carried);
    GameController& gc = s.level();  // a carried count starts play at once, past the target
    s.seconds(3.1);
    ASSERT_TRUE(s.shown(gc, 4));
    EXPECT_EQ(s.pref("Coins"), c.coinsAfter);
    EXPECT_EQ(s.pref("TotalKills"), c.totalKillsAfter);
    EXPECT_EQ(s.pref("Level"), 1);
    EXPECT_NE(gc.GameOverText[0]->text.find("Total Coins : " + std::to_string(c.coinsAfter - c.coins) + " "),
              std::string::npos)
        << gc.GameOverText[0]->text;
  }
}

// A level started on its own has no ad manager: a video asked for there cannot play, and the offer
// says so at once instead of waiting for ever while the game runs on behind it.
TEST(LevelFlow, WatchVideoWithoutAdsEndsTheWaitAsAFailedVideo) {
  GameScenes s;
  s.setPref("Level", 2);
  GameController& gc = s.playing();
  shootDownPlayer(s, gc);
  s.seconds(2.1);
  ASSERT_TRUE(s.press("WatchVideo"));
  s.frames(2);
  EXPECT_FALSE(gc.waitingForVideo());
  EXPECT_TRUE(gc.videoerror->activeInHierarchy());
  EXPECT_EQ(s.pref("reward"), 0);
  ASSERT_TRUE(s.press("SkipVideo"));
  s.seconds(2.05);
  EXPECT_TRUE(s.shown(gc, 3));
}

TEST(LevelFlow, PauseButtonAndBackKeyPauseAndResumeRestoresPlay) {
  GameScenes s;
  GameController& gc = s.playing();
  // Both rounds use the same mission, so the second also shows that a resumed game can be paused
  // again.
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "back key" : "Pause button");
    if (byKey)
      s.backKey();
    else
      ASSERT_TRUE(s.press("Pause"));
    EXPECT_TRUE(s.shown(gc, 2));
    EXPECT_FALSE(s.shown(gc, 1));
    EXPECT_TRUE(s.shown(gc, 7)) << "pause leaves the overlay alone";
    EXPECT_FALSE(gc.Players[0]->activeSelf());
    EXPECT_TRUE(gc.Gameovercamera->activeSelf());
    EXPECT_EQ(s.world.time.timeScale, 0);
    // The back key only pauses. If it toggled, this press would close the panel and the Resume
    // press below would find no button.
    s.backKey();  // already paused: nothing changes
    EXPECT_TRUE(s.shown(gc, 2));
    ASSERT_TRUE(s.press("Resume"));
    EXPECT_FALSE(s.shown(gc, 2));
    EXPECT_TRUE(s.shown(gc, 1));
    EXPECT_TRUE(gc.Players[0]->activeSelf());
    EXPECT_FALSE(gc.Gameovercamera->activeSelf());
    EXPECT_EQ(s.world.time.timeScale, 1);
  }
  ASSERT_TRUE(s.press("Pause"));
  ASSERT_TRUE(s.press("MainMenu"));
  EXPECT_EQ(s.scene(), "menu");
  // The time scale belongs to the world, not the scene, so leaving from pause must restore it or
  // the menu would start frozen.
  EXPECT_EQ(s.world.time.timeScale, 1);
}

// A phone call or a hidden tab: a mission in play comes back paused, its pause panel showing,
// whether frames ran while away (a tab the browser still draws) or none did (a phone app), and
// Resume brings play back. The menu and the start panel only stand still while away.
TEST(LevelFlow, GoingToTheBackgroundPausesPlayAndReturnsToThePausePanel) {
  for (bool framesWhileAway : {true, false}) {
    SCOPED_TRACE(framesWhileAway ? "frames while away" : "no frames while away");
    GameScenes s;
    GameController& gc = s.playing();
    const double before = s.world.time.time;
    engine::Lifecycle::EnterBackground(s.world);
    if (framesWhileAway) s.frames(30);
    EXPECT_EQ(s.world.time.time, before) << "game time stands still away";
    engine::Lifecycle::EnterForeground(s.world);
    s.frames(1);
    EXPECT_TRUE(s.shown(gc, 2));
    EXPECT_FALSE(s.shown(gc, 1));
    EXPECT_EQ(s.world.time.timeScale, 0);
    s.frames(10);
    EXPECT_TRUE(s.shown(gc, 2)) << "the return does not resume by itself";
    ASSERT_TRUE(s.press("Resume"));
    EXPECT_EQ(s.world.time.timeScale, 1);
    EXPECT_TRUE(s.shown(gc, 1));
  }
  GameScenes s;
  s.level();
  engine::Lifecycle::EnterBackground(s.world);
  s.frames(5);
  engine::Lifecycle::EnterForeground(s.world);
  s.frames(1);
  EXPECT_FALSE(s.shown(s.controller(), 2)) << "the loading wait is not play";
  EXPECT_EQ(s.world.time.timeScale, 1);
}

TEST(LevelFlow, EachAircraftFliesWithHitPointsMatchingItsHealthBar) {
  for (int aircraft = 0; aircraft < 3; ++aircraft) {
    SCOPED_TRACE(aircraft);
    // A new world for each aircraft, with the choice stored before playing() loads the level that
    // reads it.
    GameScenes s;
    s.setPref("weapon", aircraft);
    GameController& gc = s.playing();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(gc.Players[i]->activeSelf(), i == aircraft);
      EXPECT_EQ(gc.ShootButton[i]->activeSelf(), i == aircraft);
    }
    // Gives 1000, 2000 and 3000, and the jet's own hit points must match or the health bar would
    // not fit the damage taken.
    EXPECT_EQ(gc.PlayerInitailHealth, 1000 * (aircraft + 1));
    EXPECT_EQ(jet(s, aircraft).GetComponent<CorvaneKit::FlightSystem>()->HP, gc.PlayerInitailHealth);
    // The start anchor carries the aircraft, so its weapons name the jet, not the anchor, as the
    // shooter: kills are credited to whoever carries the player marker.
    for (auto* launcher : jet(s, aircraft).GetComponentsInChildren<TolmWeaponSystem::WeaponLauncher>())
      EXPECT_EQ(launcher->Owner.get(), &jet(s, aircraft)) << launcher->gameObject().name;
  }
}

// Values the game never writes, from an edited or damaged store.
TEST(LevelFlow, StoredSelectionsOutOfRangeFlyTheFirstAircraftAtLevelZero) {
  GameScenes s;
  s.setPref("weapon", 99);
  // Taken as it stands, -5 would give a target of -5 + 1 = -4, already met with no kills, and the
  // mission would complete at once. That is why the test checks that nothing is scheduled yet.
  s.setPref("Level", -5);
  GameController& gc = s.playing();
  EXPECT_EQ(gc.Weaponselected, 0);
  EXPECT_TRUE(gc.Players[0]->activeSelf());
  EXPECT_EQ(gc.Enemytextfield->text, "0 / 1");
  EXPECT_FALSE(gc.completionScheduled()) << "no kills yet";
  EXPECT_TRUE(s.logged("stored weapon 99"));
  EXPECT_TRUE(s.logged("stored Level -5"));
  killOneEnemy(s, gc);
  s.seconds(3.1);
  EXPECT_TRUE(s.shown(gc, 4));
  // Winning saves level 1, counted from the corrected 0, so the bad value in the store is
  // replaced.
  EXPECT_EQ(s.pref("Level"), 1);
}

// The level played from the menu, as a player reaches it, so the run's ad manager is there with an
// interstitial loaded. Each interstitial the flow asks for waits until the result it comes with has
// been in view for 2 s; a rewarded video the player asks for meanwhile goes first.
TEST(LevelFlow, ResultsShowTwoSecondsBeforeAnyInterstitial) {
  enum class Path { Complete, ShotDownWhileCompleting, Skip, WatchWhileAnAdWaits };
  for (Path path : {Path::Complete, Path::ShotDownWhileCompleting, Path::Skip, Path::WatchWhileAnAdWaits}) {
    SCOPED_TRACE(static_cast<int>(path));
    GameScenes s;
    s.uncapInterstitials();
    s.setPref("privacypolicy", 1);
    s.menu();
    s.seconds(6);
    GameController& gc = s.playing();
    const auto& net = s.network();
    auto adShows = [&] { return net.page() == engine::ads::PageKind::Interstitial; };
    int result = 4;  // the panel whose moment comes first
    if (path != Path::Skip) {
      killOneEnemy(s, gc);  // the interstitial is asked for now, the result follows in 3 s
      s.seconds(0.5);
      if (path != Path::Complete) {
        shootDownPlayer(s, gc);  // SHOT DOWN comes first (in 2 s) and freezes the completion
        result = 5;
      }
    } else {
      shootDownPlayer(s, gc);
      result = 5;
    }
    const double shown = s.until([&] { return s.shown(gc, result) || adShows(); });
    ASSERT_TRUE(s.shown(gc, result));
    EXPECT_FALSE(adShows()) << "the ad came before the result";
    if (path == Path::Skip) {
      ASSERT_TRUE(s.press("SkipVideo"));  // asks for an interstitial; MISSION FAILED in 2 s
      const double failed = s.until([&] { return s.shown(gc, 3) || adShows(); });
      ASSERT_TRUE(s.shown(gc, 3));
      EXPECT_FALSE(adShows());
      EXPECT_GE(s.until(adShows) - failed, 2.0 - 1e-6);
      continue;
    }
    if (path == Path::WatchWhileAnAdWaits) {
      s.seconds(0.5);
      ASSERT_TRUE(s.press("WatchVideo"));
      s.frames(2);
      EXPECT_EQ(net.page(), engine::ads::PageKind::RewardedVideo) << "the video the player asked for goes first";
      EXPECT_NE(s.pref("reward"), 2);
      continue;
    }
    const double ad = s.until(adShows);
    EXPECT_TRUE(adShows());
    EXPECT_GE(ad - shown, 2.0 - 1e-6);
    EXPECT_LT(ad - shown, 2.5);
  }
}

}  // namespace
