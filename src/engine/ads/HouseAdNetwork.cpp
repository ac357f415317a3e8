/*
 * Simulates an ad network that fills requests from local creatives, with loads and pages timed on
 * the world's unscaled clock. A request only marks a unit as loading with a due time; tick settles
 * what is due, runs the page in front, opens the next waiting page, refreshes the widgets and
 * delivers events last. One page can be up (page_) and one ad can wait behind it (pendingPage_),
 * while a wanted consent dialog waits as a flag of its own. Outcomes the game should hear of go
 * through emit into queue_, so handlers run from deliver and not inside the operation that caused
 * them.
 */
#include "engine/ads/HouseAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/ads/AdHold.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetSource.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine::ads {

namespace {
constexpr uint64_t kStreamSalt = 0xad5eedULL;  // its own stream: ads never shift the game's draws
}

// A missing file gives an empty list, while a malformed one throws AssetError. One bad entry
// rejects the whole list: a second entry without a body fails with "/1: expected a string 'body'".
std::vector<Creative> loadCreatives(const assets::AssetSource& source) {
  const char* rel = "ads/creatives.json";
  const std::string file = source.pathOf(rel);
  if (!source.exists(rel)) return {};
  const std::vector<uint8_t> bytes = source.read(rel);
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(bytes.begin(), bytes.end());
  } catch (const nlohmann::json::parse_error&) {
    throw assets::AssetError(file, "not valid JSON");
  }
  if (!j.is_array()) throw assets::AssetError(file, "expected an array of creatives");
  std::vector<Creative> out;
  for (size_t i = 0; i < j.size(); ++i) {
    const nlohmann::json& c = j[i];
    Creative cr;
    // The two arrays run in parallel, key k filling field k, so a new field needs its key at the
    // same position.
    std::string* fields[] = {&cr.id, &cr.texture, &cr.headline, &cr.body};
    const char* keys[] = {"id", "texture", "headline", "body"};
    for (int k = 0; k < 4; ++k) {
      // The checks must keep this order: on a const json value, operator[] with an absent key is
      // undefined, so contains has to come first.
      if (!c.is_object() || !c.contains(keys[k]) || !c[keys[k]].is_string())
        throw assets::AssetError(file, "/" + std::to_string(i) + ": expected a string '" + keys[k] + "'");
      *fields[k] = c[keys[k]].get<std::string>();
    }
    out.push_back(std::move(cr));
  }
  return out;
}

// The returned reference points into a std::map, whose entries stay where they are when other
// folders are added later.
const std::vector<Creative>& houseCreatives() {
  // Read once per asset folder; a bad file is told once and serves no creatives.
  static std::mutex mutex;
  static std::map<std::string, std::vector<Creative>> byRoot;
  const assets::AssetSource& source = assets::AssetLibrary::current().source();
  std::lock_guard lock(mutex);
  auto it = byRoot.find(source.root());
  if (it != byRoot.end()) return it->second;
  std::vector<Creative> list;
  try {
    list = loadCreatives(source);
  } catch (const assets::AssetError& e) {
    std::cerr << "corvane: " << e.what() << '\n';
  }
  // A failed or missing file is stored as an empty list too, so the folder is not read again and
  // its loads end in "no fill".
  return byRoot[source.root()] = std::move(list);
}

HouseAdNetwork::HouseAdNetwork(NetworkSettings settings) : settings_(std::move(settings)), random_(0x5eedULL ^ kStreamSalt) {}
HouseAdNetwork::~HouseAdNetwork() = default;

void HouseAdNetwork::seed(uint64_t s) { random_.seed_(s ^ kStreamSalt); }

// Takes the path and reads the saved state at once. An empty path turns saving off, and a file
// that can't be read leaves the present values alone.
void HouseAdNetwork::setStateFile(std::string path) {
  stateFile_ = std::move(path);
  if (stateFile_.empty()) return;
  const std::optional<std::string> text = assets::ReadWholeFile(stateFile_);
  if (!text) return;
  try {
    nlohmann::json j = nlohmann::json::parse(*text);
    // An absent key reads as 0. A value of the wrong type throws, which skips the show counts as
    // well.
    int c = j.value("consent", 0);
    if (c >= 0 && c <= 4) consent_ = static_cast<ConsentStatus>(c);
    if (j.contains("shows") && j["shows"].is_object())
      for (auto& [k, v] : j["shows"].items())
        if (v.is_number_integer()) lifetimeShows_[k] = v.get<int>();
  } catch (const std::exception&) {
    // A damaged state file only loses consent and counts; the next save replaces it.
  }
}

// Failures are silent: the state in memory stands, and the next change of consent or shown ad
// tries again.
void HouseAdNetwork::saveState() const {
  if (stateFile_.empty()) return;
  nlohmann::json j;
  j["consent"] = static_cast<int>(consent_);
  j["shows"] = lifetimeShows_;
  std::string tmp = stateFile_ + ".tmp";
  {
    // The inner block closes the stream before the rename, which Windows may refuse for a file
    // still open.
    std::ofstream f(tmp, std::ios::trunc);
    if (!f) return;
    f << j.dump(2) << '\n';
    if (!f) return;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, stateFile_, ec);  // whole file or the old one, never half of it
}

// Accepts an id with at least one character that is not a space. The test runs when a load
// resolves, so a bad id still counts as a request and fails only after the latency.
bool HouseAdNetwork::validUnit(const std::string& adUnit) const {
  return !adUnit.empty() && std::any_of(adUnit.begin(), adUnit.end(), [](char c) { return c != ' '; });
}

// ---------------------------------------------------------------- operations

void HouseAdNetwork::Initialize(const std::string& adUnit) {
  // Repeated calls do nothing while start-up is running or done, so the first unit is the one
  // named in the SdkInitialized event.
  if (initialized_ || initDue_) return;
  initUnit_ = adUnit;
  initDue_ = now_ + settings_.latency;
}

void HouseAdNetwork::PrepareBannerUnits(const std::vector<std::string>& u) { prepared_[0] = u; }
void HouseAdNetwork::PrepareInterstitialUnits(const std::vector<std::string>& u) { prepared_[1] = u; }
void HouseAdNetwork::PrepareRewardedVideoUnits(const std::vector<std::string>& u) { prepared_[2] = u; }

// Begins a load, or restarts one: two requests before the due time count twice but resolve once,
// timed from the second. The loaded flag is left alone, so an ad loaded earlier can still be shown
// meanwhile.
HouseAdNetwork::Unit& HouseAdNetwork::startLoad(const std::string& adUnit, Format f) {
  ++counts(f).requests;
  Unit& u = units_[adUnit];
  u.format = f;
  u.loading = true;
  u.due = now_ + settings_.latency;
  return u;
}

void HouseAdNetwork::RequestBanner(const std::string& adUnit, Placement placement, MaxSize size, const std::string&,
                                   const std::string&) {
  Unit& u = startLoad(adUnit, Format::Banner);
  // A banner already on screen moves or resizes without waiting for the new load, because lookOf
  // compares these fields at the next refreshBanners.
  u.placement = placement;
  u.size = size;
}

// Sets only the flag; refreshBanners adds or removes the card at the next tick. A call for a unit
// not yet requested is lost.
void HouseAdNetwork::ShowBanner(const std::string& adUnit, bool visible) {
  auto it = units_.find(adUnit);
  if (it != units_.end() && it->second.format == Format::Banner) it->second.visible = visible;
}

// Dropping the unit also drops a load in progress, which then reports neither success nor failure.
void HouseAdNetwork::DestroyBanner(const std::string& adUnit) {
  auto it = units_.find(adUnit);
  if (it != units_.end() && it->second.format == Format::Banner) units_.erase(it);
}

void HouseAdNetwork::RequestInterstitial(const std::string& adUnit, const std::string&, const std::string&) {
  startLoad(adUnit, Format::Interstitial);
}

// Refusals go to the log, not to listeners, and leave a loaded ad loaded. Success only queues the
// page; openPending decides when it appears.
void HouseAdNetwork::ShowInterstitial(const std::string& adUnit) {
  auto it = units_.find(adUnit);
  if (it == units_.end() || !it->second.loaded || it->second.format != Format::Interstitial) {
    if (World* w = World::current()) w->log.write("ADS: no interstitial is loaded for " + adUnit);
    return;
  }
  if (capLeft() > 0) {
    // Not ready, as a capped network answers; the loaded one stays for a later show.
    if (World* w = World::current()) w->log.write("ADS: interstitial " + adUnit + " is not ready (frequency cap)");
    return;
  }
  if (page_.kind != PageKind::None || pendingPage_) {
    if (World* w = World::current()) w->log.write("ADS: an ad is already showing; interstitial " + adUnit + " waits");
    return;  // it stays loaded for a later show
  }
  // The ad is spent when it is queued, not when it is seen, so the same load cannot be queued
  // twice.
  it->second.loaded = false;
  pendingPage_ = Page{.kind = PageKind::Interstitial, .adUnit = adUnit, .creative = it->second.creative};
}

void HouseAdNetwork::RequestRewardedVideo(const std::string& adUnit, const std::vector<MediationSetting>&,
                                          const std::string&, const std::string&, double, double, const std::string&) {
  startLoad(adUnit, Format::RewardedVideo);
}

// Unlike ShowInterstitial, each refusal here counts as a failure and emits
// RewardedVideoPlayFailed, so the game can answer the player.
void HouseAdNetwork::ShowRewardedVideo(const std::string& adUnit, const std::string&) {
  auto it = units_.find(adUnit);
  auto fail = [&](const std::string& why) {
    ++counts(Format::RewardedVideo).failures;
    emit(Event(EventKind::RewardedVideoPlayFailed, adUnit, why));
  };
  if (it == units_.end() || !it->second.loaded || it->second.format != Format::RewardedVideo)
    return fail("no rewarded video is loaded");
  if (pendingPage_ && pendingPage_->kind == PageKind::Interstitial && page_.kind == PageKind::None) {
    // An interstitial waiting for its moment gives way to the video the player asked for.
    if (World* w = World::current()) w->log.write("ADS: interstitial " + pendingPage_->adUnit + " gives way to a rewarded video");
    // The dropped interstitial was already marked as spent, so it needs a new request before it
    // can show. It counts as neither shown nor closed.
    pendingPage_.reset();
  }
  if (page_.kind != PageKind::None || pendingPage_) return fail("another ad is showing");
  it->second.loaded = false;  // a video plays once, whether it plays or fails
  // With playFail at 0 the first test stops short of drawing a number, so the random stream stays
  // where it was.
  if (settings_.playFail > 0 && random_.value() < settings_.playFail) return fail("the video could not be played");
  pendingPage_ = Page{.kind = PageKind::RewardedVideo, .adUnit = adUnit, .creative = it->second.creative};
}

GdprApplies HouseAdNetwork::IsGdprApplicable() const { return gdprForced_ ? GdprApplies::Yes : settings_.gdpr; }

void HouseAdNetwork::LoadConsentDialog() {
  if (consentLoaded_ || consentDue_) return;
  consentDue_ = now_ + settings_.latency;
}

void HouseAdNetwork::ShowConsentDialog() {
  if (!consentLoaded_) {
    // Shown as soon as it has loaded, as a player who asked for it would expect.
    consentShowWhenLoaded_ = true;
    // Does nothing if a load is already under way; the flag above makes tick raise consentPending_
    // when that load ends.
    LoadConsentDialog();
    return;
  }
  consentPending_ = true;
}

void HouseAdNetwork::GrantConsent() {
  consent_ = ConsentStatus::Consented;
  saveState();
}

void HouseAdNetwork::RevokeConsent() {
  consent_ = ConsentStatus::Denied;
  saveState();
}

HouseAdNetwork::ListenerId HouseAdNetwork::AddListener(EventKind kind, Listener listener) {
  // Ids only count up and are not reused, which deliver relies on to tell whether a listener is
  // still registered.
  ListenerId id = nextListener_++;
  listeners_.push_back({id, {kind, std::move(listener)}});
  return id;
}

void HouseAdNetwork::RemoveListener(ListenerId id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

// ---------------------------------------------------------------- page controls

double HouseAdNetwork::capLeft() const {
  // Takes the longer of two waits, in seconds. With firstInterstitial 30, interstitialGap 60, the
  // last show at 20 and now_ at 50, the waits are -20 and 30, so 30 remain.
  double left = 0;
  if (settings_.firstInterstitial > 0) left = std::max(left, settings_.firstInterstitial - now_);
  if (settings_.interstitialGap > 0 && lastInterstitial_) left = std::max(left, *lastInterstitial_ + settings_.interstitialGap - now_);
  // A remainder within rounding error counts as none, so the cap ends on the frame it is due.
  return left > 1e-9 ? left : 0;
}

// An interstitial can be closed after closeAfter seconds, a video at any time unless its warning
// is up. The consent dialog has no close: it needs an answer.
bool HouseAdNetwork::closeAvailable() const {
  switch (page_.kind) {
    case PageKind::Interstitial: return page_.elapsed + 1e-9 >= settings_.closeAfter;
    case PageKind::RewardedVideo: return !page_.warning;
    default: return false;
  }
}

double HouseAdNetwork::countdown() const {
  if (page_.kind == PageKind::Interstitial) return std::max(0.0, settings_.closeAfter - page_.elapsed);
  if (page_.kind == PageKind::RewardedVideo) return std::max(0.0, settings_.video - page_.elapsed);
  return 0;
}

// Serves both the Close button and the back key.
void HouseAdNetwork::CloseAd() {
  if (!closeAvailable()) return;
  if (page_.kind == PageKind::RewardedVideo && !page_.rewarded) {
    page_.warning = true;  // closing early forfeits the reward: ask first
    return;
  }
  closePage();
}

void HouseAdNetwork::ForfeitReward() {
  // Needs the warning to be up, so a call by name cannot skip the question.
  if (page_.kind == PageKind::RewardedVideo && page_.warning) closePage();
}

void HouseAdNetwork::KeepWatching() {
  // The clock resumes where it stopped: a 30-second video warned about at 12 still has 18 to run.
  if (page_.kind == PageKind::RewardedVideo) page_.warning = false;
}

void HouseAdNetwork::AgreeConsent() {
  // Without this check a stray call could change the saved consent with no dialog on screen.
  if (page_.kind != PageKind::Consent) return;
  GrantConsent();
  closePage();
}

void HouseAdNetwork::DeclineConsent() {
  if (page_.kind != PageKind::Consent) return;
  RevokeConsent();
  closePage();
}

// RewardedVideoClosed is sent whether or not the reward was earned; listeners tell the two apart
// by an earlier RewardedVideoReward. An interstitial's close is only counted.
void HouseAdNetwork::closePage() {
  if (page_.kind == PageKind::Interstitial) ++counts(Format::Interstitial).closes;
  if (page_.kind == PageKind::RewardedVideo) {
    ++counts(Format::RewardedVideo).closes;
    emit(Event(EventKind::RewardedVideoClosed, page_.adUnit));
  }
  // Must follow the event above, which reads page_.adUnit. The fresh Page also clears the warning
  // and the guarded fingers.
  page_ = Page{};
  if (pageObject_) Destroy(pageObject_.get());
  pageObject_ = nullptr;
}

// ---------------------------------------------------------------- frame

void HouseAdNetwork::emit(Event e) { queue_.push_back(std::move(e)); }

void HouseAdNetwork::resolveLoad(const std::string& adUnit, Unit& u) {
  u.loading = false;
  Format f = u.format;
  // The first reason that applies wins. Numbers are drawn only if loadFail is above 0 or fill
  // below 1; with fill at 0.8, a draw of 0.85 gives "no fill".
  std::string error;
  if (!validUnit(adUnit)) error = "unknown ad unit '" + adUnit + "'";
  else if (f == Format::Interstitial && capLeft() > 0) error = "not ready (frequency cap)";
  else if (settings_.loadFail > 0 && random_.value() < settings_.loadFail) error = "the load failed";
  else if (settings_.fill < 1 && !(random_.value() < settings_.fill)) error = "no fill";
  else if (houseCreatives().empty()) error = "no fill";
  if (!error.empty()) {
    // A failed reload also takes away the ad loaded before it, so a visible banner's card goes at
    // the next refreshBanners.
    u.loaded = false;
    ++counts(f).failures;
    EventKind k = f == Format::Banner ? EventKind::BannerFailed
                  : f == Format::Interstitial ? EventKind::InterstitialFailed
                                              : EventKind::RewardedVideoLoadFailed;
    emit(Event(k, adUnit, error));
    return;
  }
  u.loaded = true;
  // The list has at least one entry here, since an empty one ended in "no fill" above.
  u.creative = random_.range(0, static_cast<int>(houseCreatives().size()));
  ++counts(f).loads;
  if (f == Format::Banner) {
    World* w = World::current();
    // The event carries the height after fitting to the screen. With no current world, 1280 by 720
    // stands in.
    PixelSize px = pixelSize(u.size, w ? w->screen.width : 1280, w ? w->screen.height : 720);
    Event e(EventKind::BannerLoaded, adUnit);
    e.height = static_cast<float>(px.height);
    emit(e);
  } else if (f == Format::Interstitial) {
    emit(Event(EventKind::InterstitialLoaded, adUnit));
  }  // a loaded rewarded video has no event: the game learns of it when it plays
}

void HouseAdNetwork::tick(World& world) {
  // Must be taken before now_ moves on. Unscaled time keeps ads running while the game is paused
  // or slowed.
  double dt = world.time.unscaledTime - now_;
  now_ = world.time.unscaledTime;
  // The small tolerance keeps rounding in the summed clock from delaying a due step by a frame.
  if (initDue_ && now_ + 1e-9 >= *initDue_) {
    initDue_.reset();
    initialized_ = true;
    emit(Event(EventKind::SdkInitialized, initUnit_));
  }
  if (consentDue_ && now_ + 1e-9 >= *consentDue_) {
    consentDue_.reset();
    consentLoaded_ = true;
    if (consentShowWhenLoaded_) consentPending_ = true;
    consentShowWhenLoaded_ = false;
  }
  // resolveLoad only queues events, so no handler can add or erase units during this loop.
  for (auto& [id, u] : units_)
    if (u.loading && now_ + 1e-9 >= u.due) resolveLoad(id, u);

  // The page in front: its clock runs in real time, paused while the forfeit warning asks.
  if (page_.kind != PageKind::None) {
    if (!page_.warning) page_.elapsed += dt;
    if (page_.kind == PageKind::RewardedVideo && !page_.rewarded && page_.elapsed + 1e-9 >= settings_.video) {
      // Grants the reward once; the page then stays up until it is closed.
      page_.rewarded = true;
      ++counts(Format::RewardedVideo).rewards;
      Event e(EventKind::RewardedVideoReward, page_.adUnit);
      e.label = settings_.rewardLabel;
      e.amount = settings_.rewardAmount;
      emit(e);
    }
    // Unlike elapsed, age also grows while the warning is up, since tapGuarded measures the page's
    // time on screen with it.
    page_.age += dt;
    // The device's back key is the close control; the game beneath does not see it, also when it
    // closes the page.
    if (world.input().keyDownThisFrame("Escape")) {
      world.input().consumeKeyDown("Escape");
      if (page_.warning) KeepWatching();
      else CloseAd();
    }
  }
  // Comes after the page step, so a page opened now starts its clock at the next tick, and a
  // waiting ad can follow one closed by the back key in this same tick.
  openPending(world);
  refreshPage(world);
  refreshBanners(world);
  // Stays last, so handlers find the pages and banners already updated for this frame.
  deliver(world);
}

// A waiting ad goes before the consent dialog, unless it is an interstitial being held; then the
// dialog may open first and the ad keeps waiting.
void HouseAdNetwork::openPending(World& world) {
  if (page_.kind != PageKind::None) return;
  // An interstitial waits while a moment it must not cover lasts; the consent dialog does not.
  const bool held = pendingPage_ && pendingPage_->kind == PageKind::Interstitial && interstitialHeld(world, now_);
  if (pendingPage_ && !held) {
    page_ = *pendingPage_;
    pendingPage_.reset();
    Format f = page_.kind == PageKind::Interstitial ? Format::Interstitial : Format::RewardedVideo;
    // The gap runs from opening, not closing: opened at 100 with a gap of 60, the next is allowed
    // from 160.
    if (f == Format::Interstitial) lastInterstitial_ = now_;
    showTimes_[static_cast<size_t>(f)].push_back(now_);
    ++counts(f).shows;
    ++lifetimeShows_[std::string(formatName(f))];
    saveState();
    if (page_.kind == PageKind::RewardedVideo) emit(Event(EventKind::RewardedVideoShown, page_.adUnit));
  } else if (consentPending_) {
    consentPending_ = false;
    page_ = Page{};
    page_.kind = PageKind::Consent;
  } else {
    return;
  }
  buildPage(world);
}

// Events emitted by handlers land in the emptied queue_ and wait for the next tick, so handlers
// that trigger each other cannot loop within one frame.
void HouseAdNetwork::deliver(World& world) {
  std::vector<Event> events = std::move(queue_);
  queue_.clear();
  for (const Event& e : events) {
    // By copy: a handler may add or remove listeners.
    auto list = listeners_;
    for (auto& item : list) {
      // Named, not a structured binding: the lambda below captures it (the browser build's
      // compiler cannot capture bindings).
      const auto& id = item.first;
      auto& entry = item.second;
      if (entry.first != e.kind) continue;
      // Skips a listener that an earlier handler removed during this same event. One added
      // meanwhile hears from the next event on.
      if (std::none_of(listeners_.begin(), listeners_.end(), [&](const auto& l) { return l.first == id; })) continue;
      // A handler that throws is logged, and the remaining listeners still get the event.
      try {
        entry.second(e);
      } catch (const std::exception& ex) {
        world.log.write(std::string("ADS: an event handler failed: ") + ex.what());
      }
    }
  }
}

void HouseAdNetwork::report(nlohmann::json& out) const {
  const char* names[] = {"requests", "loads", "failures", "shows", "rewards", "closes"};
  for (const char* n : names) out[n] = nlohmann::json::object();
  // The index serves both as the Format value and as the position in counts_. Formats without
  // activity are still listed, with zeros.
  for (int i = 0; i < 3; ++i) {
    std::string f(formatName(static_cast<Format>(i)));
    const Counts& c = counts_[i];
    out["requests"][f] = c.requests;
    out["loads"][f] = c.loads;
    out["failures"][f] = c.failures;
    out["shows"][f] = c.shows;
    out["rewards"][f] = c.rewards;
    out["closes"][f] = c.closes;
  }
  out["show_times"] = nlohmann::json::object();
  for (int i = 0; i < 3; ++i) {
    nlohmann::json& list = out["show_times"][std::string(formatName(static_cast<Format>(i)))] = nlohmann::json::array();
    for (double t : showTimes_[i]) list.push_back(std::round(t * 1000) / 1000);  // to the millisecond
  }
  out["initialized"] = initialized_;
  out["consent"] = consentName(consent_);
  GdprApplies g = IsGdprApplicable();
  out["gdpr_applies"] = g == GdprApplies::Yes ? "yes" : g == GdprApplies::No ? "no" : "unknown";
  std::vector<std::string> banners;
  for (const BannerView& b : visibleBanners()) banners.push_back(b.adUnit);
  out["banners_visible"] = banners;
}

// Shared by refreshBanners and visibleBanners, so the screen and the report follow one rule.
bool HouseAdNetwork::showsAsBanner(const Unit& u) { return u.format == Format::Banner && u.loaded && u.visible; }

std::vector<HouseAdNetwork::BannerView> HouseAdNetwork::visibleBanners() const {
  std::vector<BannerView> out;
  for (auto& [id, u] : units_)
    if (showsAsBanner(u)) out.push_back({id, u.placement, u.size, houseCreatives()[static_cast<size_t>(u.creative)].id});
  return out;
}

// ---------------------------------------------------------------- shared values

PixelSize pixelSize(MaxSize size, int w, int h) {
  // Indexed by MaxSize; a width of 0 means the full screen width. On a 1280 by 720 screen {0, 90}
  // gives 1280 by 90, and on one 640 wide {728, 90} shrinks to 640 by 90.
  static const PixelSize table[] = {{300, 50}, {300, 250}, {320, 50}, {336, 280}, {468, 60}, {728, 90},
                                    {970, 90}, {970, 250}, {0, 50},   {0, 90},    {0, 250},  {0, 280}};
  // Keeps an out-of-range enum value inside the table's twelve rows.
  int i = std::clamp(static_cast<int>(size), 0, 11);
  PixelSize p = table[i];
  if (p.width == 0) p.width = w;
  return {std::min(p.width, w), std::min(p.height, h)};
}

std::string_view consentName(ConsentStatus s) {
  switch (s) {
    case ConsentStatus::Unknown: return "unknown";
    case ConsentStatus::Denied: return "denied";
    case ConsentStatus::DoNotTrack: return "do_not_track";
    case ConsentStatus::PotentialWhitelist: return "potential_whitelist";
    case ConsentStatus::Consented: return "consented";
  }
  return "unknown";
}

// These names are also the keys of the saved show counts, so renaming one would separate new
// counts from those already in the state file.
std::string_view formatName(Format f) {
  switch (f) {
    case Format::Banner: return "banner";
    case Format::Interstitial: return "interstitial";
    case Format::RewardedVideo: return "rewarded_video";
  }
  return "banner";
}

AdsSdk& sdk() { return World::require().ads(); }

}  // namespace engine::ads
