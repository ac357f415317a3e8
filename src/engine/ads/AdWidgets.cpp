// The network's pages and banner cards as retained widgets on the overlay layer, which the window
// draws above the game's widgets and GUI pass. Buttons are named by the operation they call, so
// scripts press them by name: CloseAd, ForfeitReward, KeepWatching, AgreeConsent, DeclineConsent.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ads/AdPageControls.h"
#include "engine/ads/HouseAdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/ui/UiWidgets.h"

namespace engine::ads {

namespace {

// Page layouts are written in these reference units, whatever the screen's pixel size;
// refreshBanners converts its pixel results into them.
constexpr float kRefW = 1920, kRefH = 1080;
const Color kInk = Color::white();
const Color kDim{0.72f, 0.76f, 0.84f, 1};

// A null parent makes a root object. The layer is set on each object made, children included.
GameObject* make(World& w, GameObject* parent, const std::string& name) {
  GameObject* g = w.CreateObject(name, parent ? &parent->transform() : nullptr);
  g->layer = GameObject::kOverlayLayer;
  return g;
}

UIImage* image(World& w, GameObject* parent, const std::string& name, Rect r, Color c, const std::string& sprite = "") {
  UIImage* i = make(w, parent, name)->AddComponent<UIImage>();
  i->rect = r;
  i->color = c;
  i->sprite = Texture{sprite};
  return i;
}

UIText* text(World& w, GameObject* parent, const std::string& name, Rect r, const std::string& t, int size,
             TextAnchor a, Color c = kInk) {
  UIText* x = make(w, parent, name)->AddComponent<UIText>();
  x->rect = r;
  x->text = t;
  x->fontSize = size;
  x->alignment = static_cast<int>(a);
  x->color = c;
  return x;
}

// The operation name serves both as the object's name and as the method called on target, so
// target must carry a component that registers that name.
UIButton* button(World& w, GameObject* parent, GameObject* target, const std::string& op, Rect r,
                 const std::string& caption, Color c) {
  UIButton* b = make(w, parent, op)->AddComponent<UIButton>();
  b->rect = r;
  b->text = caption;
  b->color = c;
  b->target = target;
  b->method = op;
  return b;
}

// Gives nullptr for a null page, an unknown path or an object without a T, so callers need a
// single check.
template <class T>
T* widget(GameObject* page, const char* path) {
  Transform* t = page ? page->transform().Find(path) : nullptr;
  return t ? t->gameObject().GetComponent<T>() : nullptr;
}

// Rounds up, so 4.2 reads 5 and the count does not show 0 early. The small subtraction absorbs
// rounding noise: 3.0000001 stays 3 instead of becoming 4.
std::string seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::ceil(s - 1e-6)));
  return buf;
}

// The %g format drops trailing zeros, so 10.0 reads 10; text beyond 63 characters is cut off.
std::string amount(const NetworkSettings& s) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g %s", static_cast<double>(s.rewardAmount), s.rewardLabel.c_str());
  return buf;
}

}  // namespace

// Created on first use and kept across scene loads. It carries the AdPageControls that the page
// buttons call.
GameObject* HouseAdNetwork::overlayRoot(World& world) {
  if (root_) return root_.get();
  GameObject* g = make(world, nullptr, "AdNetwork");
  g->AddComponent<AdPageControls>();
  world.DontDestroyOnLoad(g);
  root_ = g;
  return g;
}

void HouseAdNetwork::buildPage(World& w) {
  GameObject* root = overlayRoot(w);
  if (pageObject_) Destroy(pageObject_.get());
  GameObject* page = make(w, root, "AdPage");
  pageObject_ = page;
  static const Creative none;  // the consent page shows no creative; a folder may have none
  const std::vector<Creative>& all = houseCreatives();
  const Creative& cr = all.empty() ? none : all[static_cast<size_t>(page_.creative) % all.size()];
  const Color closeColor{0.85f, 0.87f, 0.9f, 1};
  if (page_.kind == PageKind::Consent) {
    image(w, page, "AdBackdrop", {0, 0, kRefW, kRefH}, {0, 0, 0, 0.72f})->stretch = true;
    image(w, page, "ConsentDialog", {460, 190, 1000, 700}, {0.10f, 0.12f, 0.17f, 1});
    text(w, page, "ConsentTitle", {500, 220, 920, 80}, "Your privacy", 54, TextAnchor::MiddleCenter);
    text(w, page, "ConsentText", {520, 320, 880, 380},
         "Corvane and its ad partners use your device's advertising identifier to choose ads that suit "
         "you. Agree to personalised ads, or decline to see ads that are not personalised. You can "
         "change your choice at any time in the settings.",
         32, TextAnchor::UpperLeft, kDim);
    button(w, page, root, "AgreeConsent", {520, 740, 420, 110}, "Agree", {0.30f, 0.75f, 0.45f, 1});
    button(w, page, root, "DeclineConsent", {980, 740, 420, 110}, "Decline", {0.55f, 0.58f, 0.64f, 1});
    return;
  }
  image(w, page, "AdBackdrop", {0, 0, kRefW, kRefH}, {0.03f, 0.04f, 0.07f, 1})->stretch = true;
  image(w, page, "AdCreative", {260, 150, 1400, 760}, Color::white(), cr.texture);
  text(w, page, "AdBadge", {40, 30, 240, 60}, "Ad", 36, TextAnchor::MiddleLeft, {1, 0.85f, 0.3f, 1})->anchor = {0, 0};
  text(w, page, "AdHeadline", {260, 930, 1400, 70}, cr.headline, 56, TextAnchor::MiddleCenter);
  text(w, page, "AdBody", {260, 1000, 1400, 50}, cr.body, 32, TextAnchor::MiddleCenter, kDim);
  // The corner controls keep to the screen's corners on any shape; Close is thumb-sized (at least
  // 44 points on the smallest phone: 122 canvas units).
  text(w, page, "AdCountdown", {1200, 40, 440, 70}, "", 38, TextAnchor::MiddleRight)->anchor = {1, 0};
  button(w, page, root, "CloseAd", {1660, 20, 240, 130}, "Close", closeColor)->anchor = {1, 0};
  if (page_.kind == PageKind::RewardedVideo) {
    text(w, page, "AdReward", {260, 80, 1400, 60}, "", 40, TextAnchor::MiddleCenter, {1, 0.85f, 0.3f, 1});
    UISlider* bar = make(w, page, "AdProgress")->AddComponent<UISlider>();
    bar->rect = {260, 912, 1400, 12};
    bar->color = {1, 0.85f, 0.3f, 1};
    GameObject* warn = make(w, page, "AdForfeitWarning");
    image(w, warn, "WarningBox", {540, 330, 840, 420}, {0.10f, 0.12f, 0.17f, 0.97f});
    text(w, warn, "WarningText", {580, 360, 760, 200}, "Close the video now? You will lose your reward.", 40,
         TextAnchor::MiddleCenter);
    button(w, warn, root, "ForfeitReward", {580, 600, 360, 110}, "Close video", {0.80f, 0.35f, 0.30f, 1});
    button(w, warn, root, "KeepWatching", {980, 600, 360, 110}, "Keep watching", {0.30f, 0.75f, 0.45f, 1});
    warn->SetActive(false);
  }
  page_.built = true;
  refreshPage(w);
}

void HouseAdNetwork::refreshPage(World& w) {
  GameObject* page = pageObject_.get();
  if (!page || page_.kind == PageKind::None) return;
  if (page_.kind == PageKind::Consent) return;
  // An ad that has just appeared takes no taps: they were meant for the game beneath.
  const bool guarded = tapGuarded(w);
  for (const char* name : {"AdForfeitWarning/ForfeitReward", "AdForfeitWarning/KeepWatching"})
    if (UIButton* b = widget<UIButton>(page, name)) b->interactable = !guarded;
  if (UIButton* close = widget<UIButton>(page, "CloseAd")) {
    close->gameObject().SetActive(closeAvailable() || page_.warning);
    close->interactable = !page_.warning && !guarded;
  }
  UIText* count = widget<UIText>(page, "AdCountdown");
  if (page_.kind == PageKind::Interstitial) {
    if (count) count->text = closeAvailable() ? "" : "Close in " + seconds(countdown());
    return;
  }
  if (count) count->text = page_.rewarded ? "" : "Reward in " + seconds(countdown()) + " s";
  if (UIText* r = widget<UIText>(page, "AdReward"))
    r->text = page_.rewarded ? "You earned " + amount(settings_) : "Watch to the end to earn " + amount(settings_);
  if (UISlider* bar = widget<UISlider>(page, "AdProgress"))
    bar->setValue(settings_.video > 0 ? static_cast<float>(page_.elapsed / settings_.video) : 1.0f);
  if (Transform* warn = page->transform().Find("AdForfeitWarning"))
    if (warn->gameObject().activeSelf() != page_.warning) warn->gameObject().SetActive(page_.warning);
}

bool HouseAdNetwork::tapGuarded(World& w) {
  const std::vector<Touch>& touches = w.input().touches();
  std::vector<int>& fingers = page_.guardedFingers;
  if (page_.age + 1e-9 < kTapGuard) {
    for (const Touch& t : touches)
      if (std::find(fingers.begin(), fingers.end(), t.fingerId) == fingers.end()) fingers.push_back(t.fingerId);
    return true;
  }
  // A finger that came down while the page was new is still no tap on it when it lifts (the lift
  // frame lists it as ended); the guard ends with the last of them.
  std::erase_if(fingers, [&](int id) {
    return std::none_of(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; });
  });
  return !fingers.empty();
}

// Collects what a card's picture and rectangle depend on. The screen size belongs to it because a
// resize moves and rescales the card.
HouseAdNetwork::Card::Look HouseAdNetwork::lookOf(const Unit& u, const World& w) {
  return {u.creative, u.placement, u.size, w.screen.width, w.screen.height};
}

// Runs at every frame tick: compares what each card was built for with the units as they stand,
// without building anything, and builds only the cards that are missing.
void HouseAdNetwork::refreshBanners(World& w) {
  // Cards that no longer show, or show something else, go.
  for (auto it = cards_.begin(); it != cards_.end();) {
    auto u = units_.find(it->first);
    const bool keep = u != units_.end() && showsAsBanner(u->second) && it->second.object && it->second.look == lookOf(u->second, w);
    if (!keep) {
      if (it->second.object) Destroy(it->second.object.get());
      it = cards_.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& [adUnit, u] : units_) {
    if (!showsAsBanner(u) || cards_.count(adUnit)) continue;
    const float sx = kRefW / static_cast<float>(w.screen.width), sy = kRefH / static_cast<float>(w.screen.height);
    PixelSize px = pixelSize(u.size, w.screen.width, w.screen.height);
    int W = w.screen.width, H = w.screen.height;
    int p = static_cast<int>(u.placement);
    int col = (p == 0 || p == 4) ? 0 : (p == 2 || p == 6) ? 2 : 1;
    int row = p <= 2 ? 0 : p == 3 ? 1 : 2;
    int x = col == 0 ? 0 : col == 1 ? (W - px.width) / 2 : W - px.width;
    int y = row == 0 ? 0 : row == 1 ? (H - px.height) / 2 : H - px.height;
    Rect r{static_cast<float>(x) * sx, static_cast<float>(y) * sy, static_cast<float>(px.width) * sx,
           static_cast<float>(px.height) * sy};
    const Creative* cr = &houseCreatives()[static_cast<size_t>(u.creative)];
    GameObject* card = make(w, overlayRoot(w), "AdCard");
    image(w, card, "AdCardBack", r, {0.06f, 0.07f, 0.10f, 1});
    image(w, card, "AdCardImage", r, Color::white(), cr->texture);
    // Short slots carry one line; tall ones the headline over the picture's lower edge.
    float line = std::min(r.height * 0.5f, 56.0f * sy);
    image(w, card, "AdCardStrip", {r.x, r.y + r.height - line, r.width, line}, {0, 0, 0, 0.55f});
    text(w, card, "AdCardHeadline", {r.x + 8 * sx, r.y + r.height - line, r.width - 16 * sx, line}, cr->headline,
         std::max(12, static_cast<int>(line * 0.42f)), TextAnchor::MiddleLeft);
    text(w, card, "AdCardBadge", {r.x + r.width - 56 * sx, r.y + 2 * sy, 52 * sx, 26 * sy}, "Ad",
         std::max(12, static_cast<int>(22 * sy)), TextAnchor::MiddleRight, {1, 0.85f, 0.3f, 1});
    // Placed in screen pixels, so the card's widgets map the canvas onto the screen as it is.
    for (Transform* t : card->transform().children())
      for (const auto& c : t->gameObject().components())
        if (auto* wd = dynamic_cast<UIWidget*>(c.get())) wd->stretch = true;
    cards_[adUnit] = Card{lookOf(u, w), card};
  }
}

}  // namespace engine::ads
