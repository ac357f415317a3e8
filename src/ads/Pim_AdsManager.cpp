/*
 * Passes scene calls on to the AdManager that is registered at that moment. Each operation goes
 * through Forward, which looks up _Instance anew, so this object never keeps a pointer to a
 * manager that may be gone. Forcing GDPR is the exception: it goes straight to the SDK and works
 * without a manager.
 */
#include "ads/Pim_AdsManager.h"

#include "ads/AdManager.h"
#include "engine/ads/AdsSdk.h"
#include "engine/core/Registry.h"

namespace {
template <class F>
void Forward(F&& f) {
  // With no manager alive the call is dropped without a log line or an error.
  if (AdManager* m = AdManager::_Instance.get()) f(*m);
}
}  // namespace

void Pim_AdsManager::Reflect(engine::Fields<Pim_AdsManager>& f) {
  f.Method("RequestBanner", &Pim_AdsManager::RequestBanner);
  f.Method("DestroyBanner", &Pim_AdsManager::DestroyBanner);
  f.Method("ShowBanner", &Pim_AdsManager::ShowBanner);
  f.Method("HideBanner", &Pim_AdsManager::HideBanner);
  f.Method("RequestNative", &Pim_AdsManager::RequestNative);
  f.Method("DestroyNative", &Pim_AdsManager::DestroyNative);
  f.Method("ShowNative", &Pim_AdsManager::ShowNative);
  f.Method("HideNative", &Pim_AdsManager::HideNative);
  f.Method("RequestInterstitial", &Pim_AdsManager::RequestInterstitial);
  f.Method("ShowInterstitial", &Pim_AdsManager::ShowInterstitial);
  f.Method("RequestRewarded", &Pim_AdsManager::RequestRewarded);
  f.Method("ShowRewardedVideo", &Pim_AdsManager::ShowRewardedVideo);
  f.Method("LoadConsent", &Pim_AdsManager::LoadConsent);
  f.Method("RevokeConsent", &Pim_AdsManager::RevokeConsent);
  // The registered name differs from the method behind it; scenes use the string, so keep it when
  // renaming the method.
  f.Method("ForceGDPR", &Pim_AdsManager::ForceGDPRByName);
}

void Pim_AdsManager::ForceGDPR() { engine::ads::sdk().ForceGdprApplicable(); }
void Pim_AdsManager::ForceGDPRByName() { ForceGDPR(); }

void Pim_AdsManager::Start() {
  // Comes first so that GDPR handling is already forced when the three requests below go out.
  ForceGDPR();
  RequestBanner();
  RequestInterstitial();
  RequestRewarded();
}

void Pim_AdsManager::RequestBanner() { Forward([](AdManager& m) { m.RequestBanner(); }); }
void Pim_AdsManager::DestroyBanner() { Forward([](AdManager& m) { m.DestroyBanner(); }); }
void Pim_AdsManager::ShowBanner() { Forward([](AdManager& m) { m.ShowBanner(); }); }
void Pim_AdsManager::HideBanner() { Forward([](AdManager& m) { m.HideBanner(); }); }
void Pim_AdsManager::RequestNative() { Forward([](AdManager& m) { m.RequestNative(); }); }
void Pim_AdsManager::DestroyNative() { Forward([](AdManager& m) { m.DestroyNative(); }); }
void Pim_AdsManager::ShowNative() { Forward([](AdManager& m) { m.ShowNative(); }); }
void Pim_AdsManager::HideNative() { Forward([](AdManager& m) { m.HideNative(); }); }
void Pim_AdsManager::RequestInterstitial() { Forward([](AdManager& m) { m.RequestInterstitial(); }); }
void Pim_AdsManager::ShowInterstitial() { Forward([](AdManager& m) { m.ShowInterstitial(); }); }
void Pim_AdsManager::RequestRewarded() { Forward([](AdManager& m) { m.RequestRewarded(); }); }
// The manager's own method is registered with a lower-case s and this one with a capital, so the
// two names are not interchangeable in a scene.
void Pim_AdsManager::ShowRewardedVideo() { Forward([](AdManager& m) { m.showRewardedVideo(); }); }
void Pim_AdsManager::LoadConsent() { Forward([](AdManager& m) { m.LoadConsent(); }); }
void Pim_AdsManager::RevokeConsent() { Forward([](AdManager& m) { m.RevokeConsent(); }); }

CORVANE_COMPONENT(Pim_AdsManager)
