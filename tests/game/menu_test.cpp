// The menu scene's screens, driven through its own buttons: first start, shop, purchases, back key,
// settings, rewarded offers, level select and the way into the level.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "game/GameScenes.h"

namespace {

using game_test::GameScenes;

std::string label(const MenuManager& m, int level) {
  return m.Levels[level]->transform().GetChild(0)->gameObject().GetComponent<engine::UIText>()->text;
}

TEST(Menu, FirstStartShowsThePrivacyPromptAndAnEmptyProgress) {
  GameScenes s;
  MenuManager& m = s.menu();
  EXPECT_TRUE(s.shown(m, 6));
  EXPECT_TRUE(s.shown(m, 0));
  EXPECT_EQ(m.Coinstext->text, "0");
  EXPECT_EQ(m.Killstext->text, "0");
  EXPECT_EQ(label(m, 0), "1");
  EXPECT_EQ(label(m, 1), "2");
  EXPECT_EQ(m.Soundbtn->GetComponent<engine::UIImage>()->sprite, m.SoundsImage[0]);
  EXPECT_TRUE(m.Soundobj->activeSelf());
  EXPECT_TRUE(m.Musicobj->activeSelf());
  EXPECT_EQ(s.pref("weapon0"), 1);

  // The prompt covers the menu: its buttons take no taps until it is answered.
  EXPECT_FALSE(s.press("Play"));
  s.world.input().click({640, 720 - 236});  // where Play lies under the prompt's backdrop
  s.frames(1);
  EXPECT_FALSE(s.shown(m, 1));
  ASSERT_TRUE(s.press("DisAgreePrivacypolicy"));
  EXPECT_FALSE(s.shown(m, 6));
  EXPECT_EQ(s.pref("privacypolicy"), 0);
  GameScenes again;
  again.world.prefs().setInt("privacypolicy", 0);
  EXPECT_TRUE(again.shown(again.menu(), 6));

  s.loadScene("menu");
  s.frames(1);
  ASSERT_TRUE(s.press("AgreePrivacypolicy"));
  EXPECT_EQ(s.pref("privacypolicy"), 1);
  s.loadScene("menu");
  s.frames(1);
  EXPECT_FALSE(s.shown(s.menuManager(), 6));
}

TEST(Menu, ShopBrowsesWithWrapAroundAndShowsTheAircraftState) {
  GameScenes s;
  s.setPref("privacypolicy", 1);
  s.setPref("Ammo1", 7);
  MenuManager& m = s.menu();
  ASSERT_TRUE(s.press("Play"));
  EXPECT_TRUE(s.shown(m, 1));
  EXPECT_FALSE(s.shown(m, 0));
  EXPECT_TRUE(m.Weapons->activeSelf());
  EXPECT_FALSE(m.AnimCamera->activeSelf());
  EXPECT_EQ(s.logCount("hello"), 1);

  struct Step {
    const char* button;
    int index;
    bool owned;
    const char* mags;
    const char* log;
  };
  const Step steps[] = {
      {nullptr, 0, true, "2", "index : 0 guns 3 valu 0.3333333"},
      {"Nextveh", 1, false, "7", "index : 1 guns 3 valu 0.6666667"},
      {"Nextveh", 2, false, "2", "index : 2 guns 3 valu 1"},
      {"Nextveh", 0, true, "2", nullptr},
      {"Previousveh", 2, false, "2", nullptr},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.index);
    if (st.button) {
      ASSERT_TRUE(s.press(st.button));
    }
    EXPECT_EQ(m.Gunindex, st.index);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m.Guns[i]->activeSelf(), i == st.index);
    for (auto& bar : m.Weaponsspecs) EXPECT_FLOAT_EQ(bar->value, (st.index + 1) / 3.0f);
    EXPECT_EQ(m.Buybtn->activeSelf(), !st.owned);
    EXPECT_EQ(m.Selectbtn->activeSelf(), st.owned);
    if (!st.owned) {
      EXPECT_EQ(m.Gunpricetext->text, std::to_string(m.Gunprice[st.index]));
    }
    EXPECT_EQ(m.magstext->text, st.mags);
    if (st.log) {
      EXPECT_EQ(s.logCount(st.log), 1);
    }
  }
}

TEST(Menu, BuyingNeedsThePriceAndSelectingStoresTheAircraft) {
  GameScenes s;
  s.setPref("privacypolicy", 1);
  MenuManager& m = s.menu();
  ASSERT_TRUE(s.press("Play"));
  ASSERT_TRUE(s.press("Nextveh"));
  const int price = m.Gunprice[1];
  ASSERT_GT(price, 0);

  s.setPref("Coins", price - 1);
  ASSERT_TRUE(s.press("Buyweapon"));
  EXPECT_EQ(s.pref("Coins"), price - 1);
  EXPECT_EQ(s.pref("weapon1"), 0);
  EXPECT_TRUE(m.Buybtn->activeSelf());

  s.setPref("Coins", price);
  ASSERT_TRUE(s.press("Buyweapon"));
  EXPECT_EQ(s.pref("Coins"), 0);
  EXPECT_EQ(s.pref("weapon1"), 1);
  EXPECT_EQ(m.Coinstext->text, "0");
  EXPECT_FALSE(m.Buybtn->activeSelf());
  EXPECT_TRUE(m.Selectbtn->activeSelf());

  ASSERT_TRUE(s.press("Selectweapon"));
  EXPECT_EQ(s.pref("weapon"), 1);
  EXPECT_TRUE(s.shown(m, 1)) << "selecting does not change panels";
}

TEST(Menu, BackKeyWalksBackAndOpensTheExitConfirmation) {
  GameScenes s;
  s.setPref("privacypolicy", 1);
  MenuManager& m = s.menu();
  ASSERT_TRUE(s.press("Play"));
  ASSERT_TRUE(s.press("Playweapon"));
  EXPECT_TRUE(s.shown(m, 2));
  EXPECT_FALSE(m.Weapons->activeSelf());
  EXPECT_TRUE(m.AnimCamera->activeSelf());
  s.backKey();
  EXPECT_TRUE(s.shown(m, 1));
  EXPECT_TRUE(m.Weapons->activeSelf());
  EXPECT_FALSE(m.AnimCamera->activeSelf());
  s.backKey();
  EXPECT_TRUE(s.shown(m, 0));
  EXPECT_FALSE(m.Weapons->activeSelf());
  s.backKey();
  EXPECT_TRUE(s.shown(m, 3));
  s.backKey();  // the main menu still shows under the confirmation: Exit again
  EXPECT_TRUE(s.shown(m, 3));
  ASSERT_TRUE(s.press("ExitNo"));
  EXPECT_FALSE(s.shown(m, 3));
  s.backKey();
  ASSERT_TRUE(s.press("Exityes"));
  EXPECT_TRUE(s.world.app.quit);
}

TEST(Menu, SoundAndMusicToggleTheirObjectsAndTheImage) {
  GameScenes s;
  s.setPref("privacypolicy", 1);
  MenuManager& m = s.menu();
  ASSERT_TRUE(s.press("Setting"));
  EXPECT_TRUE(s.shown(m, 5));
  auto* image = m.Soundbtn->GetComponent<engine::UIImage>();
  long long sounds = static_cast<long long>(s.world.slot<engine::AudioQueue>().total());
  ASSERT_TRUE(s.press("Sound"));
  EXPECT_EQ(s.pref("Sound", 1), 0);
  EXPECT_EQ(image->sprite, m.SoundsImage[1]);
  EXPECT_FALSE(m.Soundobj->activeSelf());
  EXPECT_GT(static_cast<long long>(s.world.slot<engine::AudioQueue>().total()), sounds) << "the click of the press that turns sound off still plays";
  sounds = static_cast<long long>(s.world.slot<engine::AudioQueue>().total());
  ASSERT_TRUE(s.press("Sound"));
  EXPECT_EQ(s.pref("Sound", 1), 1);
  EXPECT_EQ(image->sprite, m.SoundsImage[0]);
  EXPECT_TRUE(m.Soundobj->activeSelf());
  EXPECT_EQ(static_cast<long long>(s.world.slot<engine::AudioQueue>().total()), sounds) << "silent when switching on";

  ASSERT_TRUE(s.press("Music"));
  EXPECT_EQ(s.pref("Music", 1), 0);
  EXPECT_FALSE(m.Musicobj->activeSelf());
  ASSERT_TRUE(s.press("Settingback"));
  EXPECT_FALSE(s.shown(m, 5));
  s.loadScene("menu");
  s.frames(1);
  EXPECT_FALSE(s.menuManager().Musicobj->activeSelf()) << "the setting holds at the next menu start";
}

// With the run's house-ad network: a video watched to the end pays once, one closed early pays
// nothing, and no offer pays from what an earlier video left behind.
TEST(Menu, RewardedOffersPayOnceThroughTheAdNetwork) {
  GameScenes s;
  s.setPref("privacypolicy", 1);
  s.setPref("Coins", 20);
  s.setPref("reward", 1);  // left by a video of an earlier run that nobody waited for
  MenuManager& m = s.menu();
  s.seconds(6);  // the SDK has started and loaded its first video
  ASSERT_TRUE(s.press("VIDEO: +500 COINS"));
  EXPECT_TRUE(m.Video);
  EXPECT_EQ(m.Rewrd, 0);
  s.seconds(0.5);
  EXPECT_EQ(s.pref("Coins"), 20) << "paid before the video was watched";
  EXPECT_TRUE(m.Video);
  s.seconds(20);  // watched to the end
  EXPECT_EQ(s.pref("Coins"), 520);
  EXPECT_EQ(m.Coinstext->text, "520");
  EXPECT_FALSE(m.Video);
  EXPECT_EQ(s.pref("reward"), 0);
  ASSERT_TRUE(s.press("CloseAd"));
  s.seconds(25);  // the next video has loaded

  // Closed early and forfeited: no level, and nothing is left to pay a later offer.
  ASSERT_TRUE(s.press("VIDEO: FREE LEVEL"));
  s.seconds(1);
  ASSERT_TRUE(s.press("CloseAd"));
  s.frames(1);  // the warning shows at the next frame
  ASSERT_TRUE(s.press("ForfeitReward"));
  s.seconds(25);
  EXPECT_EQ(s.pref("Level"), 0);
  EXPECT_EQ(label(m, 0), "1");
  EXPECT_EQ(s.pref("reward"), 0);

  ASSERT_TRUE(s.press("VIDEO: FREE LEVEL"));
  s.seconds(20);
  EXPECT_EQ(s.pref("Level"), 1);
  EXPECT_EQ(label(m, 0), "2");
  EXPECT_EQ(label(m, 1), "3");
  EXPECT_EQ(s.pref("Coins"), 520);
}

TEST(Menu, FailedVideoEndsTheWaitWithoutAReward) {
  GameScenes s;
  s.setPref("privacypolicy", 1);
  MenuManager& m = s.menu();
  m.Rewards(0);
  s.setPref("reward", 2);
  s.frames(1);
  EXPECT_FALSE(m.Video);
  EXPECT_EQ(s.pref("Coins"), 0);
  EXPECT_EQ(s.pref("reward"), 0);
}

TEST(Menu, PlayLevelShowsLoadingAndOpensTheLevelASecondLater) {
  for (const char* button : {"PlayLevel", "SelectLevel"}) {
    SCOPED_TRACE(button);
    GameScenes s;
    s.setPref("privacypolicy", 1);
    s.setPref("Gotolevels", 1);
    MenuManager& m = s.menu();
    EXPECT_TRUE(s.shown(m, 2));
    EXPECT_EQ(s.pref("Gotolevels"), 0);
    ASSERT_TRUE(s.press(button));
    EXPECT_TRUE(s.shown(m, 4));
    EXPECT_FALSE(s.shown(m, 2));
    s.seconds(0.9);
    EXPECT_EQ(s.scene(), "menu");
    s.seconds(0.2);
    EXPECT_EQ(s.scene(), "level");
  }
}

TEST(Menu, StoreButtonsOpenTheConfiguredPages) {
  GameScenes s;
  s.setPref("privacypolicy", 1);
  s.menu();
  ASSERT_TRUE(s.press("RateUs"));
  ASSERT_TRUE(s.press("More"));
  ASSERT_EQ(s.world.app.openedUrls.size(), 2u);
  EXPECT_EQ(s.world.app.openedUrls[0].rfind("https://", 0), 0u);
  EXPECT_NE(s.world.app.openedUrls[0], s.world.app.openedUrls[1]);
}

// Values the game never writes, from an edited or damaged store.
TEST(Menu, StoredSelectionsOutOfRangeShowTheFirstAircraftAndLevelOne) {
  GameScenes s;
  s.setPref("privacypolicy", 1);
  s.setPref("weapon", 99);
  s.setPref("Level", -5);
  s.setPref("Gotolevels", 1);
  MenuManager& m = s.menu();
  EXPECT_EQ(m.Gunindex, 0);
  EXPECT_TRUE(m.Guns[0]->activeSelf());
  EXPECT_EQ(label(m, 0), "1");
  EXPECT_EQ(label(m, 1), "2");
  ASSERT_TRUE(s.press("Back"));
  EXPECT_TRUE(s.shown(m, 1));
  ASSERT_TRUE(s.press("Nextveh"));
  EXPECT_EQ(m.Gunindex, 1);
}

}  // namespace
