#pragma once
// The advertising SDK as the game sees it. Events are queued and delivered on the main thread
// between frame ticks (after the frame's input step), never inside a hook. The engine side
// (tick, input capture, report) lets the world drive whichever network stands behind it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/ads/AdTypes.h"

namespace engine {
class World;
}

namespace engine::ads {

class AdsSdk {
 public:
  using ListenerId = uint64_t;
  using Listener = std::function<void(const Event&)>;
  virtual ~AdsSdk() = default;

  // --- Start-up ---
  virtual void Initialize(const std::string& adUnit) = 0;
  virtual bool IsInitialized() const = 0;
  /// The units the game will use, by format (natives use the banner preparation).
  virtual void PrepareBannerUnits(const std::vector<std::string>& units) = 0;
  virtual void PrepareInterstitialUnits(const std::vector<std::string>& units) = 0;
  virtual void PrepareRewardedVideoUnits(const std::vector<std::string>& units) = 0;

  // --- Banners (and natives) ---
  virtual void RequestBanner(const std::string& adUnit, Placement placement, MaxSize size,
                             const std::string& keywords, const std::string& userDataKeywords) = 0;
  virtual void ShowBanner(const std::string& adUnit, bool visible) = 0;
  virtual void DestroyBanner(const std::string& adUnit) = 0;

  // --- Interstitials ---
  virtual void RequestInterstitial(const std::string& adUnit, const std::string& keywords,
                                   const std::string& userDataKeywords) = 0;
  virtual void ShowInterstitial(const std::string& adUnit) = 0;

  // --- Rewarded videos ---
  struct MediationSetting {
    std::string network;
    std::string value;
  };
  virtual void RequestRewardedVideo(const std::string& adUnit, const std::vector<MediationSetting>& mediation,
                                    const std::string& keywords, const std::string& userDataKeywords,
                                    double latitude, double longitude, const std::string& customerId) = 0;
  virtual void ShowRewardedVideo(const std::string& adUnit, const std::string& customData) = 0;

  // --- Consent ---
  virtual GdprApplies IsGdprApplicable() const = 0;
  virtual void ForceGdprApplicable() = 0;
  virtual ConsentStatus CurrentConsentStatus() const = 0;
  virtual void LoadConsentDialog() = 0;
  virtual bool IsConsentDialogLoaded() const = 0;
  virtual void ShowConsentDialog() = 0;
  /// The partner interface: consent given or taken back on the player's behalf.
  virtual void GrantConsent() = 0;
  virtual void RevokeConsent() = 0;

  // --- Events ---
  virtual ListenerId AddListener(EventKind kind, Listener listener) = 0;
  virtual void RemoveListener(ListenerId id) = 0;

  // --- Engine side ---
  /// Once per frame after the input step: advances loads and pages, then delivers queued events.
  virtual void tick(World& world) = 0;
  /// True while a full-screen page is up: the game beneath gets no touches, keys or clicks.
  virtual bool capturesInput() const = 0;
  /// The report's `ads` block.
  virtual void report(nlohmann::json& out) const = 0;
};

/// Static access for behaviours: the current world's SDK.
AdsSdk& sdk();

}  // namespace engine::ads
