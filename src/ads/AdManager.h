#pragma once
// The game's one contact with the advertising SDK. One instance lives for the whole run (later
// copies remove themselves); it selects the Android ad units, initialises the SDK, keeps ads
// loaded with timed retries, runs the interstitial ad break in real time and hands the outcome of a
// rewarded video to the game through the saved key "reward".
#include <string>
#include <vector>

#include "ads/AdEnums.h"
#include "engine/ads/AdsSdk.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/AdBreaks.h"

namespace engine {
template <class T>
class Fields;
}

class AdManager : public engine::Behaviour, public AdBreaks {
 public:
  static void Reflect(engine::Fields<AdManager>& f);
  AdManager();

  static inline engine::Ref<AdManager> _Instance;

  bool AutoLoadBannerOnStart = false;
  bool AutoLoadNativeOnStart = false;
  BannerPosition zarvoBannerPosition = BannerPosition::TopCenter;
  BannerSize zarvoBannerSize = BannerSize::Width336Height280;
  NativePosition zarvoNativePosition = NativePosition::TopCenter;
  NativeSize zarvoNativeSize = NativeSize::Width336Height280;
  std::vector<std::string> _bannerAdUnitsIOS, _nativeAdUnitsIOS, _interstitialAdUnitsIOS, _rewardedVideoAdUnitsIOS;
  std::vector<std::string> _bannerAdUnitsAndroid, _nativeAdUnitsAndroid, _interstitialAdUnitsAndroid,
      _rewardedVideoAdUnitsAndroid;
  /// The active lists every operation uses; a placeholder until the platform set is selected.
  std::vector<std::string> _bannerAdUnits{" "}, _nativeAdUnits{" "}, _interstitialAdUnits{" "}, _rewardedVideoAdUnits{" "};
  float IntestetailAdbreakDelay = 0;  ///< real seconds of the ad break before an interstitial
  bool intestetialloaded = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  void RequestBanner();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void RequestNative();
  void ShowNative();
  void HideNative();
  void DestroyNative();
  void RequestInterstitial();
  void ShowInterstitial() override;
  void RequestRewarded();
  void showRewardedVideo() override;
  void LoadConsent();
  void ShowConsent();
  void GrantConsent();
  void RevokeConsent();

  /// Read-only views for tests and tools.
  bool adBreakRunning() const { return ShowIntestetial; }
  bool nativeWanted() const { return isshownative; }
  engine::ads::Placement bannerPlacement() const { return position; }
  engine::ads::MaxSize bannerMaxSize() const { return size; }

 private:
  static bool IsAdUnitArrayNullOrEmpty(const std::vector<std::string>* units);
  template <class Op>
  static bool eachAdUnit(const std::vector<std::string>& units, const char* none, const char* doing, Op&& op);
  void value2();
  void ShowIntestetialafterdelay();
  void copyPlacements();
  void OnSdkInitialized(const engine::ads::Event& e);
  void OnBannerLoaded(const engine::ads::Event& e);
  void OnBannerFailed(const engine::ads::Event& e);
  void OnInterstitialLoaded(const engine::ads::Event& e);
  void OnInterstitialFailed(const engine::ads::Event& e);
  void OnRewardedVideoShown(const engine::ads::Event& e);
  void OnRewardedVideoReward(const engine::ads::Event& e);
  void OnRewardedVideoLoadFailed(const engine::ads::Event& e);
  void OnRewardedVideoPlayFailed(const engine::ads::Event& e);
  void OnRewardedVideoClosed(const engine::ads::Event& e);

  engine::ads::Placement position = engine::ads::Placement::TopCenter;
  engine::ads::MaxSize size = engine::ads::MaxSize::Width336Height280;
  engine::ads::Placement nativeposition = engine::ads::Placement::TopCenter;
  engine::ads::MaxSize nativesize = engine::ads::MaxSize::Width336Height280;
  bool ShowIntestetial = false;
  float timecounter = 0;
  bool isshownative = false;
  std::string keywords_;
  std::string customerId_;
  std::vector<engine::ads::AdsSdk::ListenerId> listeners_;
};
