// The ad manager against the house network in the ad lab: initialisation, the reward hand-off,
// the real-time ad break, retries in game time, log lines and the singleton.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AdLabFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

using adtest::AdLab;

// Follows one rewarded video from start to close. The payment is checked while the page is still
// open, which shows that the reward depends on the countdown and not on closing the page.
TEST(AdManager, InitialisesThenRewardedVideoWatchedToTheEndPaysOnce) {
  AdLab lab;
  lab.seconds(0.1);
  EXPECT_EQ(lab.notice(), "Loaded");
  lab.seconds(1);
  EXPECT_EQ(lab.notice(), "Sdk Initialized");
  EXPECT_EQ(progress::Read(progress::ZarvoInitialized), 1);
  lab.seconds(3);  // the manager's own requests 3 s after initialisation have loaded
  lab.press("ShowRewardedVideo");
  lab.seconds(0.1);
  EXPECT_EQ(lab.net->page(), engine::ads::PageKind::RewardedVideo);
  EXPECT_EQ(lab.notice(), "Sdk Initialized") << "a video that has only started has earned nothing";
  EXPECT_EQ(lab.reward(), 0);
  // The 5 is the video length set in the fixture. Since 0.1 s has already run, five more seconds
  // carry the video past its end.
  EXPECT_EQ(lab.text("AdCountdown"), "Reward in 5 s");
  lab.seconds(5);
  auto j = lab.ads();
  EXPECT_EQ(j["shows"]["rewarded_video"], 1);
  EXPECT_EQ(j["rewards"]["rewarded_video"], 1);
  EXPECT_EQ(lab.notice(), "Congratulation you got your reward");
  EXPECT_EQ(lab.reward(), 0);  // the notice took it
  EXPECT_EQ(lab.text("AdReward"), "You earned 1 Reward");
  lab.press("CloseAd");
  lab.seconds(0.1);
  EXPECT_EQ(lab.net->page(), engine::ads::PageKind::None);
  EXPECT_EQ(lab.ads()["closes"]["rewarded_video"], 1);
  // Requested after the show call, on show and on reward.
  EXPECT_EQ(lab.tw.logCount("requesting rewarded video with AdUnit: " + adtest::kRewarded), 2 + 3);
  EXPECT_EQ(lab.tw.logCount("showing rewarded video with AdUnit: " + adtest::kRewarded), 1);
}

// Takes both answers to the warning in turn: first keep watching, then give up the reward.
TEST(AdManager, ClosingAVideoEarlyWarnsAndForfeitsTheReward) {
  AdLab lab;
  lab.seconds(5);
  lab.press("ShowRewardedVideo");
  // One second of a five-second video is too little to earn the reward, so the close button has to
  // ask first.
  lab.seconds(1);
  lab.press("CloseAd");
  lab.seconds(0.1);
  EXPECT_TRUE(lab.net->forfeitWarning());
  EXPECT_EQ(lab.text("WarningText"), "Close the video now? You will lose your reward.");
  // Sampled while the warning is open, so that the two seconds that follow can show whether the
  // countdown stands still.
  double left = lab.net->countdown();
  lab.seconds(2);
  EXPECT_DOUBLE_EQ(lab.net->countdown(), left);  // the video waits while the player decides
  lab.press("KeepWatching");
  lab.seconds(0.5);
  // Less than two of the five seconds have been watched by now, so this second attempt meets the
  // warning again.
  lab.press("CloseAd");
  lab.seconds(0.1);
  lab.press("ForfeitReward");
  lab.seconds(0.1);
  auto j = lab.ads();
  EXPECT_EQ(lab.net->page(), engine::ads::PageKind::None);
  EXPECT_EQ(j["rewards"]["rewarded_video"], 0);
  // The close button was pressed twice, but only the confirmed exit counts as a close.
  EXPECT_EQ(j["closes"]["rewarded_video"], 1);
  EXPECT_EQ(lab.reward(), 0);
  EXPECT_NE(lab.notice(), "Congratulation you got your reward") << "a forfeited video pays nothing";
}

// The failure is observed through the notice text and the network's failure count; the stored
// value reads 0 by the time it is checked, and no page is left open.
TEST(AdManager, PlayFailureWritesTwoAndTheNoticeSaysSo) {
  AdLab lab("play_fail=1");
  lab.seconds(5);
  lab.press("ShowRewardedVideo");
  lab.seconds(0.1);
  EXPECT_EQ(lab.notice(), "Sorry! Video failed to load");
  EXPECT_EQ(lab.reward(), 0);
  EXPECT_EQ(lab.net->page(), engine::ads::PageKind::None);
  EXPECT_EQ(lab.ads()["failures"]["rewarded_video"], 1);
}

TEST(AdManager, AdBreakCountsRealTimeWhileTheGameIsPaused) {
  AdLab lab;
  lab.seconds(5);
  ASSERT_TRUE(lab.manager()->intestetialloaded);
  // The overlay is found by its position among the manager's children, so the name check stops the
  // test if the scene's order changes.
  engine::GameObject* overlay = &lab.manager()->transform().GetChild(1)->gameObject();
  ASSERT_EQ(overlay->name, "AdBreak");
  // Game time stands still from here on, so everything that still advances in this test must be
  // running on real time.
  lab.tw.world.time.timeScale = 0;
  lab.press("ShowInterstitial");
  EXPECT_TRUE(overlay->activeSelf());
  // The flag drops as soon as the break begins, not when the ad appears, so a further show call
  // finds nothing loaded.
  EXPECT_FALSE(lab.manager()->intestetialloaded);
  EXPECT_EQ(lab.tw.logCount("showing interstitial with AdUnit: " + adtest::kInterstitial), 1);
  // The two waits, 1.9 s and then 0.15 s, bracket the end of the break: the overlay is still up
  // before two seconds and gone at 2.05 s, when the ad page takes its place.
  lab.seconds(1.9);
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_EQ(lab.net->page(), engine::ads::PageKind::None);
  lab.seconds(0.15);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_EQ(lab.net->page(), engine::ads::PageKind::Interstitial);
  EXPECT_EQ(lab.ads()["shows"]["interstitial"], 1);
  // A second show before the next one has loaded: only the log line, no break.
  lab.manager()->ShowInterstitial();
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_EQ(lab.tw.logCount("showing interstitial with AdUnit: " + adtest::kInterstitial), 2);
  // Its close control appears after the countdown, in real time too.
  EXPECT_EQ(lab.text("AdCountdown"), "Close in 3");
  // The button helper is called directly because failure is the expected result here; press would
  // report it as an error.
  EXPECT_FALSE(engine::ui::clickButton(lab.tw.world, "CloseAd"));
  lab.seconds(3);
  lab.press("CloseAd");
  lab.seconds(0.1);
  EXPECT_EQ(lab.net->page(), engine::ads::PageKind::None);
  EXPECT_EQ(lab.ads()["closes"]["interstitial"], 1);
}

TEST(AdManager, FullScreenAdsKeepTouchesAndButtonsFromTheGame) {
  AdLab lab;
  lab.seconds(5);
  lab.press("ShowRewardedVideo");
  lab.seconds(0.1);
  ASSERT_TRUE(lab.tw.world.ads().capturesInput());
  // The count is taken after the video has opened, so requests made earlier do not disturb the
  // comparison below.
  int before = lab.tw.logCount("requesting banner with AdUnit: " + adtest::kBanner);
  // A tap where the game's "Request banner" button lies reaches the page, not the button.
  auto* b = lab.tw.find("FacadePanel/RequestBanner")->GetComponent<engine::UIButton>();
  engine::Rect r = b->screenRect(engine::ScreenState{});
  // The button's rectangle and the tap measure y from opposite edges. A button at y 100 with
  // height 40 has its centre at 120 and is tapped at 720 - 120 = 600.
  lab.tw.world.input().tap({r.x + r.width / 2, 720 - (r.y + r.height / 2)});
  lab.tw.world.input().fingerDown(3, {640, 360});
  lab.tw.world.input().keyPress("Space");
  // The tap, the finger and the key are all queued before this single frame, so the checks below
  // cover all three in the frame where they would arrive.
  lab.tw.frames(1);
  EXPECT_EQ(b->clicks(), 0);
  EXPECT_EQ(engine::Input::touchCount(), 0);
  EXPECT_FALSE(engine::Input::GetKeyDown("Space"));
  EXPECT_EQ(lab.tw.logCount("requesting banner with AdUnit: " + adtest::kBanner), before);
  // The back key is the page's close control.
  lab.tw.world.input().keyPress("Escape");
  lab.tw.frames(2);
  // The video has barely started, so the back key brings up the warning instead of closing the
  // page.
  EXPECT_TRUE(lab.net->forfeitWarning());
}

// With fill set to 0 no request gets an ad, so each round of banner requests ends in failure and
// the retry timing can be read from the log counts.
TEST(AdManager, RetriesRunInGameTimeAndOnlyForEntryZero) {
  AdLab lab("fill=0");
  lab.seconds(0.1);
  lab.manager()->_bannerAdUnits.push_back("ffffffffffffffffffffffffffffffff");
  lab.seconds(1);
  int banners = lab.tw.logCount("requesting banner with AdUnit: " + adtest::kBanner);
  EXPECT_EQ(banners, 1);
  // The clock goes from 1.1 s to 20.1 s here and to 21.1 s with the next step. The count has to
  // stay at one for the first stretch and rise in the second.
  lab.seconds(19);
  EXPECT_EQ(lab.tw.logCount("requesting banner with AdUnit: " + adtest::kBanner), 1);
  lab.seconds(1);
  EXPECT_EQ(lab.tw.logCount("requesting banner with AdUnit: " + adtest::kBanner), 2);
  // Paused: the retry waits.
  lab.tw.world.time.timeScale = 0;
  // Thirty seconds is longer than the whole retry delay, so a retry running on real time would
  // show up here.
  lab.seconds(30);
  EXPECT_EQ(lab.tw.logCount("requesting banner with AdUnit: " + adtest::kBanner), 2);
  // The second entry's failures schedule nothing: one retry per round, from entry 0.
  lab.tw.world.time.timeScale = 1;
  lab.seconds(21);
  EXPECT_EQ(lab.tw.logCount("requesting banner with AdUnit: " + adtest::kBanner), 3);
  // If the second entry's failure also scheduled a retry, extra rounds would raise both this count
  // and the one above.
  EXPECT_EQ(lab.tw.logCount("requesting banner with AdUnit: ffffffffffffffffffffffffffffffff"), 2);
}

// The lists are emptied on the live manager, after its own startup, so each show call meets an
// empty list without a new scene.
TEST(AdManager, EmptyListsLogAndNativesStayHiddenUnlessWanted) {
  AdLab lab;
  lab.seconds(1);
  AdManager* m = lab.manager();
  m->_bannerAdUnits.clear();
  m->ShowBanner();
  EXPECT_EQ(lab.tw.logCount("No banner AdUnits available"), 2);
  m->_interstitialAdUnits.clear();
  m->ShowInterstitial();
  EXPECT_EQ(lab.tw.logCount("No Interstitial AdUnits available"), 2);

  // The request is made without anyone asking to see the native ad, so after loading it has to be
  // hidden, which the single hide line below confirms.
  m->RequestNative();
  lab.seconds(1);
  // Looks at what the network really displays instead of the manager's own flag, so the two can be
  // checked against each other.
  auto visible = [&] {
    for (auto& b : lab.net->visibleBanners())
      if (b.adUnit == adtest::kNative) return true;
    return false;
  };
  EXPECT_FALSE(visible());
  EXPECT_EQ(lab.tw.logCount("hiding banner with AdUnit: " + adtest::kNative), 1);
  lab.press("OpenNativePanel");  // the panel's toggle shows the native ad
  lab.seconds(1);
  EXPECT_TRUE(m->nativeWanted());
  EXPECT_TRUE(visible());
  lab.press("CloseNativePanel");
  lab.seconds(0.1);
  EXPECT_FALSE(visible());
}

// Every operation's lines with one identifier in its list and with the list empty. The native
// operations other than the request use the banner wording; the rewarded ones say nothing when
// their list is empty.
TEST(AdManager, EachOperationLogsItsListOrThatItIsEmpty) {
  using Units = std::vector<std::string> AdManager::*;
  // Pointers to members let each table row name the list its operation works on, so one loop can
  // fill and empty the right one.
  const Units banner = &AdManager::_bannerAdUnits, native = &AdManager::_nativeAdUnits,
              interstitial = &AdManager::_interstitialAdUnits, rewarded = &AdManager::_rewardedVideoAdUnits;
  const std::string noBanner = "No banner AdUnits available", noInterstitial = "No Interstitial AdUnits available";
  struct Row {
    const char* name;
    void (AdManager::*op)();
    Units list;
    std::string perUnit;
    std::string empty;  ///< "" for none
    int emptyLines;     ///< the operation's own line, and the request's that follows it
  };
  const Row rows[] = {
      {"RequestBanner", &AdManager::RequestBanner, banner, "requesting banner with AdUnit: ", noBanner, 1},
      {"ShowBanner", &AdManager::ShowBanner, banner, "showing banner with AdUnit: ", noBanner, 2},
      {"HideBanner", &AdManager::HideBanner, banner, "hiding banner with AdUnit: ", noBanner, 1},
      {"DestroyBanner", &AdManager::DestroyBanner, banner, "destroying banner with AdUnit: ", noBanner, 1},
      {"RequestNative", &AdManager::RequestNative, native, "requesting native with AdUnit: ", "No native AdUnits available", 1},
      {"ShowNative", &AdManager::ShowNative, native, "showing banner with AdUnit: ", noBanner, 1},
      {"HideNative", &AdManager::HideNative, native, "hiding banner with AdUnit: ", noBanner, 1},
      {"DestroyNative", &AdManager::DestroyNative, native, "destroying banner with AdUnit: ", noBanner, 1},
      {"RequestInterstitial", &AdManager::RequestInterstitial, interstitial, "requesting interstitial with AdUnit: ", noInterstitial, 1},
      {"ShowInterstitial", &AdManager::ShowInterstitial, interstitial, "showing interstitial with AdUnit: ", noInterstitial, 2},
      {"RequestRewarded", &AdManager::RequestRewarded, rewarded, "requesting rewarded video with AdUnit: ", "", 0},
      {"showRewardedVideo", &AdManager::showRewardedVideo, rewarded, "showing rewarded video with AdUnit: ", "", 0},
  };
  // This identifier differs from the fixture's, so lines logged while the scene started cannot be
  // counted by mistake.
  const std::string id = "feedfeedfeedfeedfeedfeedfeedfeed";
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A new lab for each row starts the log again; the counts below are totals and would otherwise
    // add up from row to row.
    AdLab lab;
    lab.seconds(1);
    AdManager* m = lab.manager();
    m->*r.list = {id};
    (m->*r.op)();
    // A show that goes on to request logs the same identifier under a different prefix, so the
    // count stays at one.
    EXPECT_EQ(lab.tw.logCount(r.perUnit + id), 1);
    m->*r.list = {};
    // With no text to look for, silence is proved by the log's total length staying the same
    // across the call.
    const int before = lab.tw.world.log.total();
    (m->*r.op)();
    if (!r.empty.empty()) {
      EXPECT_EQ(lab.tw.logCount(r.empty), r.emptyLines);
    } else {
      EXPECT_EQ(lab.tw.world.log.total(), before) << "an empty rewarded list is skipped silently";
    }
  }
}

// Loads the same scene twice in one world. The manager from the first load has to remain the only
// one, with its event handlers neither doubled nor lost.
TEST(AdManager, ACopyInALaterSceneRemovesItselfAndAnswersNoEvents) {
  AdLab lab;
  lab.seconds(1);
  AdManager* first = lab.manager();
  size_t listeners = lab.net->listenerCount();
  EXPECT_EQ(listeners, 10u);
  lab.tw.loadScene("adlab");
  // The short wait gives the second copy time to remove itself before the objects are counted.
  lab.seconds(0.1);
  EXPECT_EQ(lab.manager(), first);
  // A copy that subscribed and left its handlers behind would push this above the ten counted
  // before the reload.
  EXPECT_EQ(lab.net->listenerCount(), listeners);
  EXPECT_EQ(lab.tw.world.FindObjectsOfType<AdManager>().size(), 1u);
  // The surviving manager's break overlay still works in the new scene.
  lab.seconds(4);
  // The button belongs to the newly loaded scene while the overlay belongs to the surviving
  // manager, so this checks that the two still reach each other.
  lab.press("ShowInterstitial");
  EXPECT_TRUE(first->adBreakRunning());
}

// Walks the consent status through agreeing, revoking and declining. Only a given consent keeps
// the dialog closed; after a revocation it opens again.
TEST(AdManager, ConsentDialogAgreesOrDeclinesAndIsRemembered) {
  AdLab lab;
  lab.seconds(1);
  lab.press("ShowConsent");
  lab.seconds(1);
  ASSERT_EQ(lab.net->page(), engine::ads::PageKind::Consent);
  EXPECT_EQ(lab.text("ConsentTitle"), "Your privacy");
  lab.press("AgreeConsent");
  lab.seconds(0.1);
  EXPECT_EQ(lab.net->CurrentConsentStatus(), engine::ads::ConsentStatus::Consented);
  lab.press("ShowConsent");  // consented: not asked again
  lab.seconds(1);
  EXPECT_EQ(lab.net->page(), engine::ads::PageKind::None);
  lab.press("RevokeConsent");
  EXPECT_EQ(lab.net->CurrentConsentStatus(), engine::ads::ConsentStatus::Denied);
  lab.press("ShowConsent");
  lab.seconds(0.1);
  // The status is already Denied before this press, so the final check alone would not prove that
  // the dialog came back; finding the button does.
  lab.press("DeclineConsent");
  lab.seconds(0.1);
  EXPECT_EQ(lab.net->CurrentConsentStatus(), engine::ads::ConsentStatus::Denied);
}
