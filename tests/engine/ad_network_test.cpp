// The house ad network on its own: settings and overrides, seeded outcomes, event delivery between
// frame ticks, banner slots and its own state file.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/ads/HouseAdNetwork.h"
#include "engine/assets/AssetPaths.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiWidgets.h"
#include <unistd.h>
#include "engine/core/Behaviour.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace engine::ads;
namespace fs = std::filesystem;

namespace {
// A well-formed ad unit id of 32 hex digits; a unit of " " is answered with "unknown ad unit" in
// the failure test below.
const std::string kUnit = "0123456789abcdef0123456789abcdef";

// A test world with the ad network installed and its events recorded as text. The world owns the
// network and `net` only borrows it, so the pointer is good as long as `tw` lives. The listeners
// capture `this`, so a Net must stay where it was built: a copy or a move would leave them writing
// to the old object.
struct Net {
  testing_support::TestWorld tw;
  HouseAdNetwork* net;
  std::vector<std::string> seen;
  explicit Net(const std::string& overrides = "") {
    auto n = std::make_unique<HouseAdNetwork>();
    NetworkSettings s;
    // The zeros are set before the overrides are applied, so a test that names a cap still gets
    // it.
    s.interstitialGap = s.firstInterstitial = 0;  // interstitials at once, unless a test caps them
    // The check is needed because override() refuses an empty string with an exception, as the
    // table of bad settings below shows.
    if (!overrides.empty()) s.override(overrides);
    n->configure(s);
    net = n.get();
    tw.world.setAds(std::move(n));
    // Each event is kept as its kind's number, a colon and the error text, so a loaded
    // interstitial reads "3:" and a capped one "4:not ready (frequency cap)". The expected strings
    // in the tests depend on the numeric order of EventKind.
    for (EventKind k : {EventKind::SdkInitialized, EventKind::BannerLoaded, EventKind::BannerFailed,
                        EventKind::InterstitialLoaded, EventKind::InterstitialFailed, EventKind::RewardedVideoShown,
                        EventKind::RewardedVideoReward, EventKind::RewardedVideoLoadFailed,
                        EventKind::RewardedVideoPlayFailed, EventKind::RewardedVideoClosed})
      net->AddListener(k, [this](const Event& e) { seen.push_back(std::to_string(static_cast<int>(e.kind)) + ":" + e.error); });
  }
};

}  // namespace

TEST(NetworkSettings, OverridesAndFilesAreCheckedWithClearErrors) {
  NetworkSettings s;
  s.override("fill=0.25,latency=0,load_fail=1,play_fail=0.5,video=7,gdpr=0,close_after=2");
  EXPECT_FLOAT_EQ(s.fill, 0.25f);
  EXPECT_FLOAT_EQ(s.latency, 0);
  EXPECT_FLOAT_EQ(s.loadFail, 1);
  EXPECT_FLOAT_EQ(s.playFail, 0.5f);
  EXPECT_FLOAT_EQ(s.video, 7);
  EXPECT_EQ(s.gdpr, GdprApplies::No);
  // Each pair holds a bad override and the start of its error message. The check compares only
  // that start, so the wording after it is free to change.
  const std::pair<const char*, const char*> bad[] = {
      {"fill=2", "--ads: fill must be from 0 to 1"},   {"video=0", "--ads: video must be above 0 s"},
      {"gdpr=3", "--ads: gdpr must be 1"},             {"speed=1", "--ads: unknown setting 'speed'"},
      {"fill=abc", "--ads: fill: 'abc' is not a number"}, {"fill", "--ads: expected key=value"},
      {"", "--ads: expected key=value"},               {"latency=-1", "--ads: latency must not be negative"}};
  for (auto& [overrides, message] : bad) {
    try {
      NetworkSettings t;
      t.override(overrides);
      // Reached only when override() accepted the bad text, since a refusal jumps to the catch.
      ADD_FAILURE() << overrides;
    } catch (const std::invalid_argument& e) {
      // rfind with position 0 can match only at the very start, so this is a "starts with" test.
      EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << overrides << ": " << e.what();
    }
  }
  fs::path dir = fs::temp_directory_path() / ("adnet_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "ok.json") << R"({"fill": 0.5, "video": 9, "reward_label": "Coins"})";
  NetworkSettings f = NetworkSettings::load((dir / "ok.json").string());
  EXPECT_FLOAT_EQ(f.fill, 0.5f);
  EXPECT_FLOAT_EQ(f.video, 9);
  EXPECT_FLOAT_EQ(f.latency, 0.5f);  // left out: the default
  EXPECT_EQ(f.rewardLabel, "Coins");
  std::ofstream(dir / "bad.json") << R"({"fill": "lots"})";
  // A bad file is reported as std::runtime_error, where a bad override gives
  // std::invalid_argument; callers that catch one will not see the other.
  EXPECT_THROW(NetworkSettings::load((dir / "bad.json").string()), std::runtime_error);
  // The shipped data file is valid.
  EXPECT_NO_THROW(NetworkSettings::load(std::string(CORVANE_ASSET_DIR) + "/ads/network.json"));
  fs::remove_all(dir);
}

TEST(NetworkSettings, InterstitialCapsComeFromTheDataFileUnlessTheRunNamesThem) {
  NetworkSettings shipped = NetworkSettings::load(std::string(CORVANE_ASSET_DIR) + "/ads/network.json");
  EXPECT_FLOAT_EQ(shipped.interstitialGap, 90);
  EXPECT_FLOAT_EQ(shipped.firstInterstitial, 60);
  NetworkSettings s = shipped;
  s.override("fill=1");
  EXPECT_FLOAT_EQ(s.interstitialGap, 90) << "an override that does not name a cap leaves the file's value";
  EXPECT_FLOAT_EQ(s.firstInterstitial, 60);
  // Naming both caps replaces both values from the file, and zero is accepted: only negative
  // numbers are refused.
  s.override("interstitial_gap=0,first_interstitial=30");
  EXPECT_FLOAT_EQ(s.interstitialGap, 0);
  EXPECT_FLOAT_EQ(s.firstInterstitial, 30);
  const std::pair<const char*, const char*> bad[] = {
      {"interstitial_gap=-1", "--ads: interstitial_gap must not be negative"},
      {"first_interstitial=soon", "--ads: first_interstitial: 'soon' is not a number"}};
  for (auto& [overrides, message] : bad) {
    NetworkSettings t;
    try {
      t.override(overrides);
      ADD_FAILURE() << overrides;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << overrides << ": " << e.what();
    }
  }
}

// Caps at 60 s into the session and 90 s between shows, counted in real seconds from each show.
TEST(HouseAdNetwork, InterstitialsWaitOutTheFirstMinuteAndTheGapBetweenShows) {
  // With latency=0 an answer arrives within the single frame that the helpers below run.
  Net n("latency=0,close_after=0,first_interstitial=60,interstitial_gap=90");
  const std::string other = "fedcba9876543210fedcba9876543210";
  // Returns the newest event, which is the answer to this request only because one frame is enough
  // to deliver it. back() needs a non-empty list, so the event must have arrived.
  auto request = [&](const std::string& unit) {
    n.net->RequestInterstitial(unit, "", "");
    n.tw.frames(1);
    return n.seen.back();
  };
  // Tells whether the unit really came up, then closes it so that a later call starts without an
  // open page. CloseAd is also called when nothing was shown.
  auto shows = [&](const std::string& unit) {
    n.net->ShowInterstitial(unit);
    n.tw.frames(1);
    const bool shown = n.net->page() == PageKind::Interstitial;
    n.net->CloseAd();
    n.tw.frames(1);
    return shown;
  };
  // The times are in seconds on the same clock as the world's unscaledTime, which the wait before
  // the second show relies on.
  auto showTimes = [&](const char* format) {
    nlohmann::json j;
    n.net->report(j);
    return j["show_times"][format].get<std::vector<double>>();
  };
  // Rewarded videos are the player's choice: never capped.
  const std::string video = "00112233445566778899aabbccddeeff";
  n.net->RequestRewardedVideo(video, {}, "", "", 0, 0, "");
  n.tw.frames(1);
  n.net->ShowRewardedVideo(video, "");
  n.tw.frames(1);
  EXPECT_EQ(n.net->page(), PageKind::RewardedVideo);
  n.net->CloseAd();
  // Closing a video early brings up the forfeit warning in the tap test below, so CloseAd is
  // followed by giving up the reward; the page is then out of the way of the interstitials.
  n.net->ForfeitReward();

  EXPECT_EQ(request(kUnit), "4:not ready (frequency cap)");
  // The few frames run so far and these 59 s stay short of the 60 s cap; the 1.1 s added further
  // down carry the session past it.
  n.tw.seconds(59);
  EXPECT_EQ(request(kUnit), "4:not ready (frequency cap)");
  n.tw.seconds(1.1);
  EXPECT_EQ(request(kUnit), "3:");
  // Both units are loaded before either is shown, so that the gap can be tested on an ad that is
  // already waiting.
  EXPECT_EQ(request(other), "3:");
  // An ASSERT, because the next line reads the first show time and at(0) throws on an empty list.
  ASSERT_TRUE(shows(kUnit));
  const double first = showTimes("interstitial").at(0);
  EXPECT_GE(first, 60.0);
  // The other one loaded before that show: it is not ready until the gap has passed, and stays loaded.
  EXPECT_FALSE(shows(other));
  EXPECT_TRUE(n.tw.logged("interstitial " + other + " is not ready (frequency cap)"));
  EXPECT_EQ(request(kUnit), "4:not ready (frequency cap)");
  // Moves the clock to 89.9 s after the first show, however many frames have run since. If that
  // show was at 60.2 and the clock now reads 60.3, the step is 89.8 s. The remaining 0.1 s leaves
  // room for the frames that shows() runs itself.
  n.tw.seconds(first + 89.9 - n.tw.world.time.unscaledTime);
  EXPECT_FALSE(shows(other));
  n.tw.seconds(0.2);
  // No new request was made for this unit, so the refused shows did not use up the loaded ad.
  EXPECT_TRUE(shows(other));
  const std::vector<double> times = showTimes("interstitial");
  ASSERT_EQ(times.size(), 2u);
  EXPECT_GE(times[1] - times[0], 90.0);
  // Each format keeps its own list: the two interstitials added nothing to the video's.
  EXPECT_EQ(showTimes("rewarded_video").size(), 1u);
  EXPECT_LT(showTimes("rewarded_video")[0], 1.0);
  EXPECT_TRUE(showTimes("banner").empty());
}

// A tap meant for the game that lands as the ad appears is not the ad's: neither a tap in its first
// half second nor the lift of a finger that came down then.
TEST(HouseAdNetwork, AFreshAdIgnoresTapsForHalfASecond) {
  Net n("latency=0,video=5");
  n.net->RequestRewardedVideo(kUnit, {}, "", "", 0, 0, "");
  n.tw.frames(1);
  n.net->ShowRewardedVideo(kUnit, "");
  n.tw.frames(1);
  ASSERT_EQ(n.net->page(), PageKind::RewardedVideo);
  ASSERT_TRUE(n.net->closeAvailable());  // a video's close control shows at once
  // The centre of the Close button, in touch pixels of the 1280x720 screen (1.5 canvas units each).
  const Rect close = n.tw.find("AdNetwork/AdPage/CloseAd")->GetComponent<UIButton>()->rect;
  // The canvas counts y upwards and touches count it downwards, hence the subtraction from 720. A
  // canvas point of (1800, 1020) becomes the touch point (1200, 40).
  const Vector2 onClose{(close.x + close.width / 2) / 1.5f, 720 - (close.y + close.height / 2) / 1.5f};
  // Together with the frame after the show this is still inside the half second.
  n.tw.seconds(0.3);
  n.tw.world.input().tap(onClose);
  n.tw.frames(2);
  EXPECT_FALSE(n.net->forfeitWarning()) << "a tap in the first half second";
  n.tw.world.input().fingerDown(5, onClose);
  // The finger comes down at about 0.35 s and lifts at about 0.75 s, so the press begins inside
  // the half second and ends outside it. What counts is when it began.
  n.tw.seconds(0.4);
  n.tw.world.input().fingerUp(5);
  n.tw.world.input().click(onClose);  // as the window reports a press that ends where it began
  n.tw.frames(1);
  EXPECT_FALSE(n.net->forfeitWarning()) << "the lift of a finger that came down in the first half second";
  n.tw.frames(1);
  n.tw.world.input().tap(onClose);
  n.tw.frames(2);
  // The same point now works, which also proves that the two earlier taps were ignored and did not
  // simply miss the button.
  EXPECT_TRUE(n.net->forfeitWarning());
}

TEST(HouseAdNetwork, LoadsAnswerAfterTheLatencyInRealTime) {
  Net n("latency=0.5");
  n.tw.world.time.timeScale = 0;  // ads load while the game is paused
  n.net->Initialize(kUnit);
  n.net->RequestInterstitial(kUnit, "", "");
  // Just short of the 0.5 s latency; the next 0.1 s crosses it.
  n.tw.seconds(0.45);
  EXPECT_TRUE(n.seen.empty());
  n.tw.seconds(0.1);
  // The answers come in the order of the calls: initialisation first, then the interstitial.
  EXPECT_EQ(n.seen, (std::vector<std::string>{"0:", "3:"}));
  EXPECT_TRUE(n.net->IsInitialized());
}

TEST(HouseAdNetwork, FailuresAndFillFollowTheSettingsAndTheSeed) {
  {
    Net n("load_fail=1");
    n.net->RequestBanner(kUnit, Placement::TopCenter, MaxSize::Width320Height50, "", "");
    // One second outlasts the default latency of 0.5 s, which this Net leaves as it is.
    n.tw.seconds(1);
    EXPECT_EQ(n.seen, (std::vector<std::string>{"2:the load failed"}));
  }
  {
    Net n;
    n.net->RequestBanner(" ", Placement::TopCenter, MaxSize::Width320Height50, "", "");  // a placeholder unit
    n.tw.seconds(1);
    EXPECT_EQ(n.seen, (std::vector<std::string>{"2:unknown ad unit ' '"}));
  }
  {
    // An asset folder with no creatives: loads answer "no fill" instead of picking from nothing.
    Net n("latency=0");
    fs::path empty = fs::temp_directory_path() / ("corvane-no-creatives-" + std::to_string(getpid()));
    fs::create_directories(empty);
    n.tw.world.scenes().setAssetDir(empty.string());
    n.net->RequestInterstitial(kUnit, "", "");
    n.tw.frames(2);
    EXPECT_EQ(n.seen, (std::vector<std::string>{"4:no fill"}));
    // The real asset folder is restored before the temporary one is deleted, so the world does not
    // keep a path that is gone.
    n.tw.world.scenes().setAssetDir(CORVANE_ASSET_DIR);
    fs::remove_all(empty);
  }
  // Gives one character per request, the kind's digit: '3' for filled, '4' for not. Each call
  // builds a fresh world, so two calls share nothing but the seed, and a frame after each request
  // keeps the answers in request order.
  auto outcomes = [](uint64_t seed) {
    Net n("fill=0.5,latency=0");
    n.net->seed(seed);
    for (int i = 0; i < 40; ++i) {
      n.net->RequestInterstitial(kUnit, "", "");
      n.tw.frames(1);
    }
    std::string s;
    for (auto& e : n.seen) s += e[0];
    return s;
  };
  std::string a = outcomes(7);
  EXPECT_EQ(a, outcomes(7));
  // At even odds, 40 draws would all fall the same way about once in 2^39 seeds, so a run without
  // both digits means that `fill` is being ignored.
  EXPECT_NE(a.find('3'), std::string::npos);  // some filled
  EXPECT_NE(a.find('4'), std::string::npos);  // some not
}

TEST(HouseAdNetwork, BannerSlotsTakeTheirPlacementAndSizeWithinTheScreen) {
  EXPECT_EQ(pixelSize(MaxSize::Width336Height280, 1280, 720).width, 336);
  EXPECT_EQ(pixelSize(MaxSize::ScreenWidthHeight90, 1280, 720).width, 1280);
  // A banner wider than the screen is cut to the screen's width: 970 becomes 720.
  EXPECT_EQ(pixelSize(MaxSize::Width970Height250, 720, 1280).width, 720);
  Net n;
  n.net->RequestBanner(kUnit, Placement::TopCenter, MaxSize::Width336Height280, "", "");
  n.tw.seconds(1);
  ASSERT_EQ(n.net->visibleBanners().size(), 1u);
  GameObject* back = n.tw.world.Find("AdNetwork/AdCard/AdCardBack");
  ASSERT_NE(back, nullptr);
  // The expected numbers take the default ScreenState to be 1280 wide, so the left edge is at
  // (1280 - 336) / 2 = 472. Here y = 0 is the top of the screen.
  Rect r = back->GetComponent<UIImage>()->screenRect(engine::ScreenState{});
  EXPECT_NEAR(r.x, (1280 - 336) / 2, 0.5);
  EXPECT_NEAR(r.y, 0, 0.5);
  EXPECT_NEAR(r.width, 336, 0.5);
  EXPECT_NEAR(r.height, 280, 0.5);
  n.net->ShowBanner(kUnit, false);
  n.tw.frames(2);
  EXPECT_EQ(n.tw.world.Find("AdNetwork/AdCard"), nullptr);
  n.tw.world.scenes().loadFromText(R"({"name": "next", "objects": []})", "next.json");
  // Hiding keeps the loaded banner: it returns here without a second request, even though a scene
  // was loaded in between.
  n.net->ShowBanner(kUnit, true);
  n.tw.frames(2);
  EXPECT_NE(n.tw.world.Find("AdNetwork/AdCard"), nullptr);  // the overlay survives scene loads
}

TEST(HouseAdNetwork, KeepsConsentInItsOwnFile) {
  fs::path dir = fs::temp_directory_path() / ("adstate_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string file = (dir / "adnetwork.json").string();
  {
    // The inner scope destroys this Net before the next one starts, so the consent can reach the
    // second network only through the file.
    Net n;
    n.net->setStateFile(file);
    EXPECT_EQ(n.net->CurrentConsentStatus(), ConsentStatus::Unknown);
    n.net->GrantConsent();
  }
  {
    Net n;
    n.net->setStateFile(file);
    EXPECT_EQ(n.net->CurrentConsentStatus(), ConsentStatus::Consented);
    EXPECT_TRUE(n.tw.world.prefs().list().empty());  // nothing of it among the game's keys
  }
  // An unreadable state file must not throw; the network falls back to Unknown, as on a first run,
  // and the earlier consent is not assumed.
  std::ofstream(file) << "{broken";
  Net n;
  n.net->setStateFile(file);
  EXPECT_EQ(n.net->CurrentConsentStatus(), ConsentStatus::Unknown);
  fs::remove_all(dir);
}
