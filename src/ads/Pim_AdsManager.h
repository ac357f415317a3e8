#pragma once
// Scene buttons reach the surviving ad manager through this facade, one forwarding operation per
// manager operation. When its scene starts it forces GDPR handling on and requests a banner, an
// interstitial and a rewarded video.
#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

class Pim_AdsManager : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<Pim_AdsManager>& f);
  static void ForceGDPR();

  void Start() override;

  void RequestBanner();
  void DestroyBanner();
  void ShowBanner();
  void HideBanner();
  void RequestNative();
  void DestroyNative();
  void ShowNative();
  void HideNative();
  void RequestInterstitial();
  void ShowInterstitial();
  void RequestRewarded();
  void ShowRewardedVideo();
  void LoadConsent();
  void RevokeConsent();

 private:
  /// ForceGDPR for scene buttons, which call instance operations.
  void ForceGDPRByName();
};
