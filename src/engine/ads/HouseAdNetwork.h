#pragma once
// Our own ad network: serves house ads (the game's aircraft and levels, a Corvane brand card) from
// the asset folder's creatives. Loads answer after the configured latency with the configured fill
// and failure chances, drawn from its own seeded random stream; full-screen pages and banner cards
// are retained widgets on the overlay layer above the game. It keeps its own state (consent,
// lifetime show counts) in a file of its own, apart from the game's saved settings.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdsSdk.h"
#include "engine/ads/NetworkSettings.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace engine {
class GameObject;
}

namespace engine::ads {

struct Creative {
  std::string id;
  std::string texture;   ///< picture name
  std::string headline;
  std::string body;
};
/// The house creatives, the same set for every format: the current asset folder's
/// ads/creatives.json (none when it has no such file).
const std::vector<Creative>& houseCreatives();

enum class PageKind { None, Interstitial, RewardedVideo, Consent };

class HouseAdNetwork : public AdsSdk {
 public:
  explicit HouseAdNetwork(NetworkSettings settings = {});
  ~HouseAdNetwork() override;

  void configure(const NetworkSettings& s) { settings_ = s; }
  const NetworkSettings& settings() const { return settings_; }
  void seed(uint64_t s);
  /// Where consent and lifetime counts persist; empty keeps them in memory. A missing or damaged
  /// file starts fresh.
  void setStateFile(std::string path);

  // --- AdsSdk ---
  void Initialize(const std::string& adUnit) override;
  bool IsInitialized() const override { return initialized_; }
  void PrepareBannerUnits(const std::vector<std::string>& units) override;
  void PrepareInterstitialUnits(const std::vector<std::string>& units) override;
  void PrepareRewardedVideoUnits(const std::vector<std::string>& units) override;
  void RequestBanner(const std::string& adUnit, Placement placement, MaxSize size, const std::string& keywords,
                     const std::string& userDataKeywords) override;
  void ShowBanner(const std::string& adUnit, bool visible) override;
  void DestroyBanner(const std::string& adUnit) override;
  void RequestInterstitial(const std::string& adUnit, const std::string& keywords,
                           const std::string& userDataKeywords) override;
  void ShowInterstitial(const std::string& adUnit) override;
  void RequestRewardedVideo(const std::string& adUnit, const std::vector<MediationSetting>& mediation,
                            const std::string& keywords, const std::string& userDataKeywords, double latitude,
                            double longitude, const std::string& customerId) override;
  void ShowRewardedVideo(const std::string& adUnit, const std::string& customData) override;
  GdprApplies IsGdprApplicable() const override;
  void ForceGdprApplicable() override { gdprForced_ = true; }
  ConsentStatus CurrentConsentStatus() const override { return consent_; }
  void LoadConsentDialog() override;
  bool IsConsentDialogLoaded() const override { return consentLoaded_; }
  void ShowConsentDialog() override;
  void GrantConsent() override;
  void RevokeConsent() override;
  ListenerId AddListener(EventKind kind, Listener listener) override;
  void RemoveListener(ListenerId id) override;
  void tick(World& world) override;
  bool capturesInput() const override { return page_.kind != PageKind::None; }
  void report(nlohmann::json& out) const override;

  // --- The page's controls (buttons of the same names call these) ---
  void CloseAd();
  void ForfeitReward();
  void KeepWatching();
  void AgreeConsent();
  void DeclineConsent();

  // --- What shows (tests, the window) ---
  PageKind page() const { return page_.kind; }
  bool closeAvailable() const;
  bool forfeitWarning() const { return page_.warning; }
  /// A full-screen ad ignores taps for this long after it appears (real seconds).
  static constexpr double kTapGuard = 0.5;
  /// Seconds left of the rewarded video or of the interstitial's close countdown.
  double countdown() const;
  struct BannerView {
    std::string adUnit;
    Placement placement;
    MaxSize size;
    std::string creative;
  };
  std::vector<BannerView> visibleBanners() const;
  size_t listenerCount() const { return listeners_.size(); }

 private:
  struct Counts {
    int requests = 0, loads = 0, failures = 0, shows = 0, rewards = 0, closes = 0;
  };
  struct Unit {
    Format format = Format::Banner;
    bool loading = false;
    bool loaded = false;
    double due = 0;
    int creative = 0;
    // banners
    Placement placement = Placement::TopCenter;
    MaxSize size = MaxSize::Width320Height50;
    bool visible = true;
  };
  struct Page {
    PageKind kind = PageKind::None;
    std::string adUnit;
    int creative = 0;
    double elapsed = 0;  ///< real seconds shown, not counting the forfeit warning
    double age = 0;      ///< real seconds shown
    /// Fingers down while the page was new: their lift is not a tap on the page.
    std::vector<int> guardedFingers = {};
    bool warning = false;
    bool rewarded = false;
    bool built = false;
  };

  /// Counts the request and starts the unit's load (a new unit on its first request).
  Unit& startLoad(const std::string& adUnit, Format f);
  void resolveLoad(const std::string& adUnit, Unit& u);
  void emit(Event e);
  void deliver(World& world);
  void openPending(World& world);
  void closePage();
  /// Seconds the interstitial frequency caps still hold (0 when none does).
  double capLeft() const;
  /// Whether the page's buttons ignore taps now (a new page, or a finger down since then).
  bool tapGuarded(World& world);
  void saveState() const;
  Counts& counts(Format f) { return counts_[static_cast<size_t>(f)]; }
  bool validUnit(const std::string& adUnit) const;
  // Widgets
  GameObject* overlayRoot(World& world);
  void buildPage(World& world);
  void refreshPage(World& world);
  void refreshBanners(World& world);
  static bool showsAsBanner(const Unit& u);

  NetworkSettings settings_;
  RandomSource random_;
  std::string stateFile_;
  double now_ = 0;
  bool initialized_ = false;
  std::optional<double> initDue_;
  std::string initUnit_;
  bool gdprForced_ = false;
  ConsentStatus consent_ = ConsentStatus::Unknown;
  bool consentLoaded_ = false;
  std::optional<double> consentDue_;
  bool consentShowWhenLoaded_ = false;
  std::vector<std::string> prepared_[3];
  std::map<std::string, Unit> units_;
  Counts counts_[3];
  std::vector<double> showTimes_[3];  ///< unscaled seconds of every show, by format
  std::optional<double> lastInterstitial_;
  std::map<std::string, int> lifetimeShows_;
  std::vector<Event> queue_;
  std::vector<std::pair<ListenerId, std::pair<EventKind, Listener>>> listeners_;
  ListenerId nextListener_ = 1;
  Page page_;
  std::optional<Page> pendingPage_;
  bool consentPending_ = false;
  Ref<GameObject> root_;
  Ref<GameObject> pageObject_;
  struct Card {
    /// What a card was built for: it is rebuilt when any of it changes.
    struct Look {
      int creative;
      Placement placement;
      MaxSize size;
      int screenWidth, screenHeight;
      bool operator==(const Look&) const = default;
    };
    Look look;
    Ref<GameObject> object;
  };
  static Card::Look lookOf(const Unit& u, const World& w);
  std::map<std::string, Card> cards_;
};

}  // namespace engine::ads
