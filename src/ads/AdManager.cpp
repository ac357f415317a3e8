/*
 * Runs the game's ads as one surviving component: it requests, shows, hides and destroys ad units
 * through the SDK and reacts to the SDK's events. Awake settles which instance stays and picks the
 * active unit lists, OnEnable subscribes, and Start initializes the SDK, whose answer in
 * OnSdkInitialized prepares the units and schedules the first requests. Showing an interstitial is
 * split in two: ShowInterstitial starts a break, and Update ends it and hands over to
 * ShowIntestetialafterdelay. Rewarded videos report their outcome to the rest of the game through
 * the saved progress value Reward.
 */
#include "ads/AdManager.h"

#include "ads/AdBuildConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "progress/SavedProgress.h"

using engine::ads::Event;
using engine::ads::EventKind;

namespace {
constexpr double kLatitude = 37.7833;
constexpr double kLongitude = 122.4167;

engine::ads::AdsSdk& Sdk() { return engine::ads::sdk(); }
void Log(const std::string& line) { engine::Debug::Log(line); }
}  // namespace

// The names given to Invoke further down are among the method names registered here, so a renamed
// method needs its string changed in both places.
void AdManager::Reflect(engine::Fields<AdManager>& f) {
  f.Field("AutoLoadBannerOnStart", &AdManager::AutoLoadBannerOnStart);
  f.Field("AutoLoadNativeOnStart", &AdManager::AutoLoadNativeOnStart);
  f.Field("zarvoBannerPosition", &AdManager::zarvoBannerPosition);
  f.Field("zarvoBannerSize", &AdManager::zarvoBannerSize);
  f.Field("zarvoNativePosition", &AdManager::zarvoNativePosition);
  f.Field("zarvoNativeSize", &AdManager::zarvoNativeSize);
  f.Field("_bannerAdUnitsIOS", &AdManager::_bannerAdUnitsIOS);
  f.Field("_nativeAdUnitsIOS", &AdManager::_nativeAdUnitsIOS);
  f.Field("_interstitialAdUnitsIOS", &AdManager::_interstitialAdUnitsIOS);
  f.Field("_rewardedVideoAdUnitsIOS", &AdManager::_rewardedVideoAdUnitsIOS);
  f.Field("_bannerAdUnitsAndroid", &AdManager::_bannerAdUnitsAndroid);
  f.Field("_nativeAdUnitsAndroid", &AdManager::_nativeAdUnitsAndroid);
  f.Field("_interstitialAdUnitsAndroid", &AdManager::_interstitialAdUnitsAndroid);
  f.Field("_rewardedVideoAdUnitsAndroid", &AdManager::_rewardedVideoAdUnitsAndroid);
  f.Field("_bannerAdUnits", &AdManager::_bannerAdUnits);
  f.Field("_nativeAdUnits", &AdManager::_nativeAdUnits);
  f.Field("_interstitialAdUnits", &AdManager::_interstitialAdUnits);
  f.Field("_rewardedVideoAdUnits", &AdManager::_rewardedVideoAdUnits);
  f.Field("IntestetailAdbreakDelay", &AdManager::IntestetailAdbreakDelay);
  f.Field("intestetialloaded", &AdManager::intestetialloaded);
  f.Method("RequestBanner", &AdManager::RequestBanner);
  f.Method("ShowBanner", &AdManager::ShowBanner);
  f.Method("HideBanner", &AdManager::HideBanner);
  f.Method("DestroyBanner", &AdManager::DestroyBanner);
  f.Method("RequestNative", &AdManager::RequestNative);
  f.Method("ShowNative", &AdManager::ShowNative);
  f.Method("HideNative", &AdManager::HideNative);
  f.Method("DestroyNative", &AdManager::DestroyNative);
  f.Method("RequestInterstitial", &AdManager::RequestInterstitial);
  f.Method("ShowInterstitial", &AdManager::ShowInterstitial);
  f.Method("RequestRewarded", &AdManager::RequestRewarded);
  f.Method("showRewardedVideo", &AdManager::showRewardedVideo);
  f.Method("LoadConsent", &AdManager::LoadConsent);
  f.Method("ShowConsent", &AdManager::ShowConsent);
  f.Method("GrantConsent", &AdManager::GrantConsent);
  f.Method("RevokeConsent", &AdManager::RevokeConsent);
}

// Takes copies of the configuration's lists. If the configuration has an error these are empty,
// and value2 then leaves the active lists as they are.
AdManager::AdManager() {
  // The identifiers, keywords and customer id are the build's, from its configuration file.
  const AdBuildConfig& c = AdBuildConfig::current();
  _bannerAdUnitsIOS = c.ios.banner;
  _nativeAdUnitsIOS = c.ios.native;
  _interstitialAdUnitsIOS = c.ios.interstitial;
  _rewardedVideoAdUnitsIOS = c.ios.rewardedVideo;
  _bannerAdUnitsAndroid = c.android.banner;
  _nativeAdUnitsAndroid = c.android.native;
  _interstitialAdUnitsAndroid = c.android.interstitial;
  _rewardedVideoAdUnitsAndroid = c.android.rewardedVideo;
  keywords_ = c.keywords;
  customerId_ = c.customerId;
}

// ---------------------------------------------------------------- lifecycle

void AdManager::Awake() {
  // The first instance wins. A later one, such as the copy in a scene loaded again, destroys its
  // whole game object and returns before it registers or selects anything, so the surviving
  // manager keeps its state.
  if (_Instance && _Instance.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  _Instance = this;
  AdBreaks::Register(*this, *this);
  engine::DontDestroyOnLoad(&gameObject());
  if (const std::string& err = AdBuildConfig::current().error; !err.empty()) Log("ADS: " + err);
  // Selected at creation as well as before the first tick: every creation hook of a load runs
  // before any first tick, so a facade that starts in the same load already finds the real units.
  value2();
  copyPlacements();
}

void AdManager::OnEnable() {
  if (_Instance.get() != this) return;  // a copy on its way out must not answer events meanwhile
  // The handlers capture a Ref instead of this and look it up at each event, so an event that
  // arrives after the component is gone is dropped.
  engine::Ref<AdManager> self = this;
  auto on = [&](EventKind k, void (AdManager::*handler)(const Event&)) {
    listeners_.push_back(Sdk().AddListener(k, [self, handler](const Event& e) {
      if (AdManager* m = self.get()) (m->*handler)(e);
    }));
  };
  on(EventKind::SdkInitialized, &AdManager::OnSdkInitialized);
  on(EventKind::BannerLoaded, &AdManager::OnBannerLoaded);
  on(EventKind::BannerFailed, &AdManager::OnBannerFailed);
  on(EventKind::RewardedVideoShown, &AdManager::OnRewardedVideoShown);
  on(EventKind::RewardedVideoReward, &AdManager::OnRewardedVideoReward);
  on(EventKind::InterstitialLoaded, &AdManager::OnInterstitialLoaded);
  on(EventKind::InterstitialFailed, &AdManager::OnInterstitialFailed);
  on(EventKind::RewardedVideoLoadFailed, &AdManager::OnRewardedVideoLoadFailed);
  on(EventKind::RewardedVideoPlayFailed, &AdManager::OnRewardedVideoPlayFailed);
  on(EventKind::RewardedVideoClosed, &AdManager::OnRewardedVideoClosed);
}

// Undoes OnEnable. With no current world there is no SDK object to remove the listeners from, so
// it returns early. Clearing the list keeps a later OnEnable and OnDisable pair from removing old
// ids a second time.
void AdManager::OnDisable() {
  engine::World* w = engine::World::current();
  if (!w) return;
  for (auto id : listeners_) w->ads().RemoveListener(id);
  listeners_.clear();
}

void AdManager::Start() {
  if (_Instance.get() != this) return;
  // Runs the selection again in case the lists changed after Awake. Repeating it is harmless,
  // because it overwrites entry 0 and does not append a second copy.
  value2();
  // Initialization is keyed on the first banner unit. With an empty banner list this class does
  // not call Initialize, even when the other lists have entries.
  if (!IsAdUnitArrayNullOrEmpty(&_bannerAdUnits)) Sdk().Initialize(_bannerAdUnits[0]);
}

void AdManager::Update() {
  if (!ShowIntestetial) return;
  // Real time: the break ends even while the game's time scale is 0.
  timecounter += engine::Time::unscaledDeltaTime();
  // With a delay of 2 and frames of 0.5 seconds, a counter starting at 0 gets here on the fourth
  // frame. Both the counter and the flag are reset before the ad is shown, so the next break
  // starts from zero and this one fires once.
  if (timecounter >= IntestetailAdbreakDelay) {
    timecounter = 0;
    ShowIntestetial = false;
    ShowIntestetialafterdelay();
  }
}

// ---------------------------------------------------------------- private steps

bool AdManager::IsAdUnitArrayNullOrEmpty(const std::vector<std::string>* units) { return !units || units->empty(); }

// Puts the first Android identifier at the head of each active list, which is what every request
// and show call reads. With active {x, y} and Android {a, b} the result is {a, y}; an empty active
// list becomes {a}; an empty Android list changes nothing.
void AdManager::value2() {
  auto select = [](std::vector<std::string>& active, const std::vector<std::string>& android) {
    if (android.empty()) return;
    if (active.empty()) active.push_back(android[0]);
    else active[0] = android[0];  // only entry 0: further entries of either list stay as they are
  };
  select(_bannerAdUnits, _bannerAdUnitsAndroid);
  select(_nativeAdUnits, _nativeAdUnitsAndroid);
  select(_interstitialAdUnits, _interstitialAdUnitsAndroid);
  select(_rewardedVideoAdUnits, _rewardedVideoAdUnitsAndroid);
}

// Requests use these copies, not the reflected fields, so a placement changed at run time has no
// effect on them until this runs again.
void AdManager::copyPlacements() {
  position = zarvoBannerPosition;
  size = zarvoBannerSize;
  nativeposition = zarvoNativePosition;
  nativesize = zarvoNativeSize;
}

// Second half of ShowInterstitial, reached from Update once the delay is over. It asks for the
// next interstitial straight after showing, so that one can load before the next break.
void AdManager::ShowIntestetialafterdelay() {
  // Child 1 is the object ShowInterstitial switched on for the break. The count must exceed 1 for
  // index 1 to exist; a manager without that child runs the break with no visible object.
  if (transform().childCount() > 1) transform().GetChild(1)->gameObject().SetActive(false);
  if (!IsAdUnitArrayNullOrEmpty(&_interstitialAdUnits))
    for (const std::string& id : _interstitialAdUnits) Sdk().ShowInterstitial(id);
  RequestInterstitial();
}

// ---------------------------------------------------------------- banners and natives

// Every operation below has the same shape: an empty list logs `none` (when there is a message)
// and does nothing else; otherwise each identifier, from entry 0 on, is logged with `doing` and
// handed to `op`. Answers whether the list had identifiers.
template <class Op>
bool AdManager::eachAdUnit(const std::vector<std::string>& units, const char* none, const char* doing, Op&& op) {
  // A null none means an empty list is passed over silently, as the rewarded video calls do.
  if (IsAdUnitArrayNullOrEmpty(&units)) {
    if (none) Log(none);
    return false;
  }
  for (const std::string& id : units) {
    Log(doing + id);
    op(id);
  }
  return true;
}

namespace {
constexpr const char* kNoBanner = "No banner AdUnits available";
constexpr const char* kNoInterstitial = "No Interstitial AdUnits available";
}  // namespace

void AdManager::RequestBanner() {
  eachAdUnit(_bannerAdUnits, kNoBanner, "requesting banner with AdUnit: ",
             [&](const std::string& id) { Sdk().RequestBanner(id, position, size, "", ""); });
}

// Requests again after showing, whether or not the list had entries, so an empty list logs its
// message twice: once for the show and once for the request.
void AdManager::ShowBanner() {
  eachAdUnit(_bannerAdUnits, kNoBanner, "showing banner with AdUnit: ",
             [](const std::string& id) { Sdk().ShowBanner(id, true); });
  RequestBanner();
}

void AdManager::HideBanner() {
  eachAdUnit(_bannerAdUnits, kNoBanner, "hiding banner with AdUnit: ",
             [](const std::string& id) { Sdk().ShowBanner(id, false); });
}

void AdManager::DestroyBanner() {
  eachAdUnit(_bannerAdUnits, kNoBanner, "destroying banner with AdUnit: ",
             [](const std::string& id) { Sdk().DestroyBanner(id); });
}

// Natives are banners to the SDK; only the request says "native" in the log.
void AdManager::RequestNative() {
  eachAdUnit(_nativeAdUnits, "No native AdUnits available", "requesting native with AdUnit: ",
             [&](const std::string& id) { Sdk().RequestBanner(id, nativeposition, nativesize, "", ""); });
}

// isshownative records whether the game wants the native visible, and OnBannerLoaded reads it. It
// is set before RequestNative, so the load that follows from this request is not hidden again. An
// empty list leaves the flag unchanged.
void AdManager::ShowNative() {
  if (eachAdUnit(_nativeAdUnits, kNoBanner, "showing banner with AdUnit: ",
                 [](const std::string& id) { Sdk().ShowBanner(id, true); }))
    isshownative = true;
  RequestNative();
}

void AdManager::HideNative() {
  if (eachAdUnit(_nativeAdUnits, kNoBanner, "hiding banner with AdUnit: ",
                 [](const std::string& id) { Sdk().ShowBanner(id, false); }))
    isshownative = false;
}

// Clearing the flag also means that a native which still finishes loading afterwards gets hidden.
void AdManager::DestroyNative() {
  if (eachAdUnit(_nativeAdUnits, kNoBanner, "destroying banner with AdUnit: ",
                 [](const std::string& id) { Sdk().DestroyBanner(id); }))
    isshownative = false;
}

// ---------------------------------------------------------------- interstitials

void AdManager::RequestInterstitial() {
  eachAdUnit(_interstitialAdUnits, kNoInterstitial, "requesting interstitial with AdUnit: ",
             [](const std::string& id) { Sdk().RequestInterstitial(id, "", ""); });
}

// Starts the break if an interstitial has loaded. With identifiers present but nothing loaded it
// only logs: no break starts and no new request is made, since that is left to the load and
// failure events.
void AdManager::ShowInterstitial() {
  const bool any = eachAdUnit(_interstitialAdUnits, kNoInterstitial, "showing interstitial with AdUnit: ", [&](const std::string&) {
    // The flag is shared by all identifiers and cleared by the first one. With three units, the
    // first starts the break and the other two are only logged, so one call starts at most one
    // break.
    if (intestetialloaded) {
      // The interstitial itself shows when the break ends (ShowIntestetialafterdelay).
      intestetialloaded = false;
      if (transform().childCount() > 1) transform().GetChild(1)->gameObject().SetActive(true);
      ShowIntestetial = true;
    }
  });
  // Reached only with an empty list, where the request finds nothing either and logs the same
  // message again.
  if (!any) RequestInterstitial();
}

// ---------------------------------------------------------------- rewarded videos

void AdManager::RequestRewarded() {
  eachAdUnit(_rewardedVideoAdUnits, nullptr, "requesting rewarded video with AdUnit: ", [&](const std::string& id) {
    Sdk().RequestRewardedVideo(id, {}, keywords_, "", kLatitude, kLongitude, customerId_);
  });
}

void AdManager::showRewardedVideo() {
  // A new video starts with no outcome: a value left by an earlier one (a reward nobody waited
  // for) must not pay for this one.
  if (!IsAdUnitArrayNullOrEmpty(&_rewardedVideoAdUnits)) progress::Write(progress::Reward, progress::reward::None);
  eachAdUnit(_rewardedVideoAdUnits, nullptr, "showing rewarded video with AdUnit: ",
             [](const std::string& id) { Sdk().ShowRewardedVideo(id, ""); });
  // Asks for the next video straight away. The shown and reward events do so as well, so one
  // viewing can lead to several requests.
  RequestRewarded();
}

// ---------------------------------------------------------------- consent

void AdManager::LoadConsent() {
  // Only a definite Yes loads the dialog; any other answer from the SDK is treated as no reason to
  // ask.
  if (Sdk().IsGdprApplicable() == engine::ads::GdprApplies::Yes) Sdk().LoadConsentDialog();
}

// The dialog appears while consent is unknown or was denied, so a player who refused is asked
// again at the next call. Any other status skips it.
void AdManager::ShowConsent() {
  auto status = Sdk().CurrentConsentStatus();
  if (Sdk().IsGdprApplicable() == engine::ads::GdprApplies::Yes &&
      (status == engine::ads::ConsentStatus::Unknown || status == engine::ads::ConsentStatus::Denied))
    Sdk().ShowConsentDialog();
}

void AdManager::GrantConsent() { Sdk().GrantConsent(); }
void AdManager::RevokeConsent() { Sdk().RevokeConsent(); }

// ---------------------------------------------------------------- SDK events

void AdManager::OnSdkInitialized(const Event&) {
  // Tells the rest of the game, through saved progress, that the SDK has finished initializing.
  progress::Write(progress::ZarvoInitialized, 1);
  // The units are prepared before the delayed requests below go out. Natives go through the banner
  // call because the SDK handles them as banners.
  Sdk().PrepareBannerUnits(_bannerAdUnits);
  Sdk().PrepareBannerUnits(_nativeAdUnits);
  Sdk().PrepareInterstitialUnits(_interstitialAdUnits);
  Sdk().PrepareRewardedVideoUnits(_rewardedVideoAdUnits);
  // Picks up placement fields changed since Awake, in time for the first banner and native
  // requests.
  copyPlacements();
  // Banners and natives load by themselves only when their switch is on. Interstitials and
  // rewarded videos are always requested, because they have to be loaded before they can be shown.
  if (AutoLoadBannerOnStart) Invoke("RequestBanner", 3);
  if (AutoLoadNativeOnStart) Invoke("RequestNative", 3);
  Invoke("RequestInterstitial", 3);
  Invoke("RequestRewarded", 3);
}

void AdManager::OnBannerLoaded(const Event& e) {
  // A native that loads while the game does not want it visible is hidden at once.
  if (!isshownative && !_nativeAdUnits.empty() && e.adUnit == _nativeAdUnits[0]) Invoke("HideNative", 0);
}

// Only entry 0 of each list is compared, the one value2 fills in, so a failure of a later entry
// schedules no retry. The retry itself requests the whole list again, not just the unit that
// failed.
void AdManager::OnBannerFailed(const Event& e) {
  if (!_bannerAdUnits.empty() && e.adUnit == _bannerAdUnits[0]) Invoke("RequestBanner", 20);
  if (!_nativeAdUnits.empty() && e.adUnit == _nativeAdUnits[0]) Invoke("RequestNative", 20);
}

// The event's unit is not looked at: a load of any interstitial allows the next break.
void AdManager::OnInterstitialLoaded(const Event&) { intestetialloaded = true; }

// Lowering the flag keeps ShowInterstitial from starting a break with no ad at its end. The retry
// raises it again through OnInterstitialLoaded once a load succeeds.
void AdManager::OnInterstitialFailed(const Event&) {
  intestetialloaded = false;
  Invoke("RequestInterstitial", 10);
}

// Only the reward itself pays: a video that starts and is then closed early earns nothing.
void AdManager::OnRewardedVideoShown(const Event&) { RequestRewarded(); }

// Replaces the None written by showRewardedVideo, so code that reads Reward can tell a paid video
// from one still without an outcome.
void AdManager::OnRewardedVideoReward(const Event&) {
  progress::Write(progress::Reward, progress::reward::Rewarded);
  RequestRewarded();
}

// Leaves Reward alone, since a failed load says nothing about a video that is already playing; it
// only tries again later.
void AdManager::OnRewardedVideoLoadFailed(const Event&) { Invoke("RequestRewarded", 20); }

// Unlike a failed load, this ends a video the player asked for, so it records an outcome of its
// own before the retry.
void AdManager::OnRewardedVideoPlayFailed(const Event&) {
  progress::Write(progress::Reward, progress::reward::FailedToPlay);
  Invoke("RequestRewarded", 20);
}

// Closing writes nothing: with no reward or play failure reported, Reward keeps the None set when
// the video was started.
void AdManager::OnRewardedVideoClosed(const Event&) {}

CORVANE_COMPONENT(AdManager)
