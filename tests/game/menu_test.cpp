// The menu scene's screens, driven through its own buttons: first start, shop, purchases, back key,
// settings, rewarded offers, level select and the way into the level.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/ui/UIPanel.h"
#include "game/AdBreaks.h"
#include "game/GameScenes.h"

namespace {

using game_test::GameScenes;
namespace fs = std::filesystem;

// Reads the number off a level card. The card's first child has to be the one with the UIText, so
// reordering a card's children in the menu scene breaks the callers.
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
  // The first aircraft is owned from the first start, without a purchase.
  EXPECT_EQ(s.pref("weapon0"), 1);

  // The prompt covers the menu: its buttons take no taps until it is answered.
  EXPECT_FALSE(s.press("Play"));
  // A raw pointer click goes through the input itself, so the block is checked there too and not
  // only through press() by name.
  s.world.input().click({640, 720 - 236});  // where Play lies under the prompt's backdrop
  s.frames(1);
  EXPECT_FALSE(s.shown(m, 1));
  ASSERT_TRUE(s.press("DisAgreePrivacypolicy"));
  EXPECT_FALSE(s.shown(m, 6));
  EXPECT_EQ(s.pref("privacypolicy"), 0);
  // A second, separate set of scenes starts with 0 already in the store. A stored refusal has to
  // count the same as no answer, so the prompt shows again.
  GameScenes again;
  again.world.prefs().setInt("privacypolicy", 0);
  EXPECT_TRUE(again.shown(again.menu(), 6));

  // After the refusal a reload shows the prompt again, which is what makes Agree pressable here.
  // Once 1 is stored, the next reload leaves it out. The manager is then fetched afresh through
  // menuManager(), since m came from the earlier load.
  s.loadScene("menu");
  s.frames(1);
  ASSERT_TRUE(s.press("AgreePrivacypolicy"));
  EXPECT_EQ(s.pref("privacypolicy"), 1);
  s.loadScene("menu");
  s.frames(1);
  EXPECT_FALSE(s.shown(s.menuManager(), 6));
}

// A store that lives only in memory (no folder for it) is said on the main menu; a store on disk
// says nothing.
TEST(Menu, AStoreInMemoryIsToldOnTheMainMenu) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("corvane-menu-store-" + std::to_string(::getpid()));
  for (bool onDisk : {false, true}) {
    SCOPED_TRACE(onDisk ? "on disk" : "in memory");
    GameScenes s;
    if (onDisk) s.world.setPrefs(std::make_unique<engine::PrefsStore>(dir.string()));
    MenuManager& m = s.menu();
    ASSERT_TRUE(m.ProgressNotKept);
    EXPECT_EQ(m.ProgressNotKept->activeInHierarchy(), !onDisk);
    EXPECT_NE(m.ProgressNotKept->GetComponent<engine::UIText>()->text.find("not be kept"), std::string::npos);
  }
  fs::remove_all(dir);
}

// The menu offers installing while the platform does, and the button asks the platform's prompt.
TEST(Menu, TheInstallButtonShowsWhileThePlatformOffersIt) {
  bool offered = false;
  int prompts = 0;
  engine::Application::setInstaller([&] { return offered; }, [&] { ++prompts, offered = false; });
  GameScenes s;
  MenuManager& m = s.menu();
  ASSERT_TRUE(s.press("AgreePrivacypolicy"));
  EXPECT_FALSE(m.InstallOffer->activeInHierarchy());
  offered = true;
  s.frames(1);
  ASSERT_TRUE(s.press("InstallApp"));
  EXPECT_EQ(prompts, 1);
  s.frames(1);
  EXPECT_FALSE(m.InstallOffer->activeInHierarchy()) << "a prompt once shown is not offered again";
  engine::Application::setInstaller(nullptr, nullptr);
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

  // One stop in the shop. A null button checks the state without a press, and a null log skips the
  // log check.
  struct Step {
    const char* button;
    int index;
    bool owned;
    const char* mags;
    const char* log;
  };
  // With three aircraft, Next from 2 wraps to 0 and Previous from 0 wraps to 2. The bars show
  // (index + 1) / 3, so index 1 gives 0.6666667. Only Ammo1 was stored, as 7; the other two read
  // the default of 2. The last two rows return to aircraft whose line has been logged once
  // already, so they have no text to count.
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
    // Exactly one model may be active; a missed switch-off would leave two aircraft in view.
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
  // The refusal below uses one coin less than the price, which needs a price above zero to be a
  // sensible balance.
  ASSERT_GT(price, 0);

  // One coin short: the press goes through, but coins, ownership and the Buy button all stay as
  // they were. The balance is changed after the menu started, so the purchase has to read the
  // store at the moment of the press.
  s.setPref("Coins", price - 1);
  ASSERT_TRUE(s.press("Buyweapon"));
  EXPECT_EQ(s.pref("Coins"), price - 1);
  EXPECT_EQ(s.pref("weapon1"), 0);
  EXPECT_TRUE(m.Buybtn->activeSelf());

  // Exactly the price is enough and leaves 0, which pins the comparison at "at least the price".
  s.setPref("Coins", price);
  ASSERT_TRUE(s.press("Buyweapon"));
  EXPECT_EQ(s.pref("Coins"), 0);
  EXPECT_EQ(s.pref("weapon1"), 1);
  EXPECT_EQ(m.Coinstext->text, "0");
  EXPECT_FALSE(m.Buybtn->activeSelf());
  EXPECT_TRUE(m.Selectbtn->activeSelf());

  // The chosen index goes under "weapon", a different key from the ownership flag "weapon1"
  // written by the purchase.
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
  s.backKey();  // the confirmation is the panel in front: the back key closes it
  EXPECT_FALSE(s.shown(m, 3));
  EXPECT_TRUE(s.shown(m, 0));
  s.backKey();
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
  // Calling Rewards directly starts the wait for the coin offer without pressing the offer's
  // button. The failure value 2 is stored after that, and the next frame takes it, clears it to 0
  // and pays nothing; a paid offer would have added 500.
  m.Rewards(0);
  s.setPref("reward", 2);
  s.frames(1);
  EXPECT_FALSE(m.Video);
  EXPECT_EQ(s.pref("Coins"), 0);
  EXPECT_EQ(s.pref("reward"), 0);
}

TEST(Menu, PlayLevelShowsLoadingAndOpensTheLevelASecondLater) {
  // Both buttons must lead the same way, so each gets its own scenes and store.
  for (const char* button : {"PlayLevel", "SelectLevel"}) {
    SCOPED_TRACE(button);
    GameScenes s;
    s.setPref("privacypolicy", 1);
    // Gotolevels makes the menu open straight on the level select. It is cleared as it is used,
    // otherwise every later menu start would skip the main panel.
    s.setPref("Gotolevels", 1);
    MenuManager& m = s.menu();
    EXPECT_TRUE(s.shown(m, 2));
    EXPECT_EQ(s.pref("Gotolevels"), 0);
    ASSERT_TRUE(s.press(button));
    EXPECT_TRUE(s.shown(m, 4));
    EXPECT_FALSE(s.shown(m, 2));
    // The two waits bracket the one-second delay: at 0.9 the menu is still open, at 1.1 the level
    // is.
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
  // rfind with position 0 can match only at the start, so this is a prefix test. The pages
  // themselves are left open, apart from having to differ.
  EXPECT_EQ(s.world.app.openedUrls[0].rfind("https://", 0), 0u);
  EXPECT_NE(s.world.app.openedUrls[0], s.world.app.openedUrls[1]);
}

// Values the game never writes, from an edited or damaged store.
TEST(Menu, StoredSelectionsOutOfRangeShowTheFirstAircraftAndLevelOne) {
  // Both values go in before the menu starts. Used as they are, 99 would index past the three
  // aircraft and -5 would label the cards -4 and -3.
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
  // Browsing has to go on from the corrected index, 0 to 1, and not from the stored 99.
  ASSERT_TRUE(s.press("Nextveh"));
  EXPECT_EQ(m.Gunindex, 1);
}

// With an interstitial loaded: before, the back key at the privacy prompt or in the settings opened
// the quit prompt behind the open panel, and its interstitial covered everything 2 s later.
TEST(Menu, BackKeyClosesThePanelInFrontBeforeAnythingElse) {
  GameScenes s;
  s.uncapInterstitials();
  MenuManager& m = s.menu();
  s.seconds(6);
  ASSERT_TRUE(s.shown(m, 6));
  s.backKey();
  EXPECT_FALSE(s.shown(m, 6));
  EXPECT_FALSE(s.shown(m, 3));
  EXPECT_EQ(s.pref("privacypolicy"), 0) << "closed, not agreed: the prompt returns at the next start";

  ASSERT_TRUE(s.press("Setting"));
  ASSERT_TRUE(s.press("ShowPrivacypolicy"));  // the prompt over the settings
  s.backKey();
  EXPECT_FALSE(s.shown(m, 6));
  EXPECT_TRUE(s.shown(m, 5));
  s.backKey();
  EXPECT_FALSE(s.shown(m, 5));
  EXPECT_FALSE(s.shown(m, 3));
  EXPECT_TRUE(s.shown(m, 0));
  s.seconds(4);
  EXPECT_EQ(s.network().page(), engine::ads::PageKind::None);

  // An ad is the page in front of all: the back key that closes it goes no further.
  AdBreaks::Current()->ShowInterstitial();
  s.seconds(2.1 + s.network().settings().closeAfter);
  ASSERT_EQ(s.network().page(), engine::ads::PageKind::Interstitial);
  s.backKey();
  EXPECT_EQ(s.network().page(), engine::ads::PageKind::None);
  EXPECT_FALSE(s.shown(m, 3));
}

// Before, Exit asked for an interstitial, which covered the quit prompt for 5 s.
TEST(Menu, TheQuitPromptAsksForNoInterstitial) {
  GameScenes s;
  s.uncapInterstitials();
  s.setPref("privacypolicy", 1);
  MenuManager& m = s.menu();
  s.seconds(6);
  ASSERT_GE(s.network().settings().fill, 1.0f);
  ASSERT_TRUE(s.press("Exit"));
  EXPECT_TRUE(s.shown(m, 3));
  ASSERT_TRUE(s.press("ExitNo"));
  s.backKey();  // the main menu's back key opens it too
  EXPECT_TRUE(s.shown(m, 3));
  s.seconds(6);
  nlohmann::json ads;
  s.network().report(ads);
  EXPECT_EQ(ads["loads"]["interstitial"], 1);
  EXPECT_EQ(ads["shows"]["interstitial"], 0);
  EXPECT_FALSE(s.find("AdManager")->transform().Find("AdBreak")->gameObject().activeSelf()) << "no ad break either";
}

// The ad-break notice sits where no other text is, in front of everything, on every screen it can
// come over and on phones and tablets of every shape: it once covered "Loading... 0%" and the quit
// question, and hid behind the level's loading panel.
TEST(Menu, TheAdBreakNoticeHasAPlaceOfItsOwnInFrontOfEveryScreen) {
  GameScenes s;
  s.setPref("privacypolicy", 1);
  MenuManager& m = s.menu();
  engine::GameObject* notice = &s.find("AdManager")->transform().Find("AdBreak")->gameObject();
  auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  const struct {
    int w, h;
    float density;
  } devices[] = {{2532, 1170, 3}, {2400, 1080, 2.625f}, {2048, 1536, 2}, {1280, 720, 1}};
  // Device pixels of every shown text and caption, the notice's own apart.
  auto check = [&](const std::string& screen) {
    notice->SetActive(true);
    for (const auto& d : devices) {
      SCOPED_TRACE(screen + " at " + std::to_string(d.w) + "x" + std::to_string(d.h));
      s.world.screen.setDevice(d.w, d.h, d.density);
      std::vector<engine::Rect> own;
      for (const char* part : {"AdBreakBack", "AdBreakText"})
        own.push_back(notice->transform().Find(part)->gameObject().GetComponent<engine::UIWidget>()->screenRect(s.world.screen));
      for (engine::GameObject* g : s.world.objects()) {
        if (!g->activeInHierarchy() || g->transform().IsChildOf(notice->transform())) continue;
        std::vector<std::pair<const engine::UIWidget*, const std::string*>> texts;
        for (engine::UIText* t : g->GetComponents<engine::UIText>()) texts.push_back({t, &t->text});
        for (engine::UIButton* b : g->GetComponents<engine::UIButton>()) texts.push_back({b, &b->text});  // captions
        for (const auto& [widget, text] : texts)
          for (const engine::Rect& r : own)
            EXPECT_FALSE(!text->empty() && overlaps(r, widget->screenRect(s.world.screen))) << g->name << " \"" << *text << "\"";
      }
    }
    s.world.screen.setLogical(1280, 720);
    EXPECT_TRUE(engine::ui::drawOrder(s.world).back()->transform().IsChildOf(notice->transform())) << screen << ": drawn in front";
    notice->SetActive(false);
  };
  auto menuPanels = [&](const std::vector<int>& open) {
    for (int i = 0; i < static_cast<int>(m.Panels.size()); ++i) m.Panels[i]->SetActive(std::find(open.begin(), open.end(), i) != open.end());
  };
  check("main menu");
  menuPanels({0, 3});
  check("quit prompt");
  menuPanels({4});
  check("menu loading");

  GameController& gc = s.level();
  check("level loading");
  auto levelPanels = [&](const std::vector<int>& open) {
    for (int i = 0; i < static_cast<int>(gc.Panels.size()); ++i) gc.Panels[i]->SetActive(std::find(open.begin(), open.end(), i) != open.end());
  };
  for (auto& b : gc.ShootButton) b->SetActive(true);
  gc.videoerror->SetActive(true);
  const std::pair<std::vector<int>, const char*> screens[] = {
      {{1, 7}, "play"}, {{2}, "pause"}, {{5}, "shot down"}, {{3}, "mission failed"}, {{4}, "mission complete"}, {{0}, "start"}};
  for (const auto& [open, name] : screens) {
    levelPanels(open);
    check(name);
  }
}

}  // namespace
