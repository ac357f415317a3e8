/*
 * Places widgets on screen, finds which one a tap reaches, runs button clicks and registers the
 * widget types for scene data. Placement goes from canvas units to logical pixels and then to
 * device pixels; hit tests stop at the logical step. For taps, drawOrder's list is filtered down
 * to widgets that can respond now and searched from its end, so the last drawn wins. Target lists
 * are built afresh on each call, so they follow the scene's current state.
 */
#include "engine/ui/UiWidgets.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UIPanel.h"

namespace engine {

Rect UIWidget::logicalRect(const ScreenState& s) const {
  constexpr float kW = ScreenState::kLayoutWidth * ui::kCanvasPerLogical, kH = ScreenState::kLayoutHeight * ui::kCanvasPerLogical;
  // Anchors play no part here: x and y are scaled separately, so a widget's proportions change
  // with the screen's.
  if (stretch) {
    const Rect d = s.deviceRectLogical();
    const float sx = d.width / kW, sy = d.height / kH;
    return {d.x + rect.x * sx, d.y + rect.y * sy, rect.width * sx, rect.height * sy};
  }
  // Each edge is scaled to logical pixels, then moved by its anchor's share of the spare room.
  // With 320 spare pixels across, x = 0 and width 150, the default anchor gives edges 160 and 260;
  // anchor 0 with anchorMax 1 gives 0 and 420.
  const float k = 1.0f / ui::kCanvasPerLogical;
  const float spareX = static_cast<float>(s.width - ScreenState::kLayoutWidth);
  const float spareY = static_cast<float>(s.height - ScreenState::kLayoutHeight);
  // The fallback works per axis, so a widget can stretch in one direction and keep its size in the
  // other.
  const float maxX = anchorMax.x < 0 ? anchor.x : anchorMax.x, maxY = anchorMax.y < 0 ? anchor.y : anchorMax.y;
  const float x0 = rect.x * k + anchor.x * spareX, y0 = rect.y * k + anchor.y * spareY;
  const float x1 = rect.xMax() * k + maxX * spareX, y1 = rect.yMax() * k + maxY * spareY;
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect UIWidget::screenRect(const ScreenState& s) const { return s.toDevice(logicalRect(s)); }

namespace ui {
float canvasScale(const ScreenState& s) { return s.scale / kCanvasPerLogical; }
float textFontPx(const UIText& t, const ScreenState& s) {
  return std::max(1.0f, std::round(static_cast<float>(t.fontSize) * canvasScale(s)));
}
float buttonFontPx(float h, float w, std::string_view caption) {
  float size = std::floor(h * 0.42f);
  // Advances of the UI font in ems: capitals and digits are wide, spaces narrow. Bytes after the
  // first of a UTF-8 sequence add nothing.
  float ems = 0;
  // For h = 100 and w = 100, "PLAY" starts at size 42 and measures 4 * 0.72 = 2.88 ems, about 121
  // pixels; that exceeds 90, so the size drops to floor(90 / 2.88) = 31.
  for (unsigned char c : caption) {
    if ((c & 0xC0) == 0x80) continue;
    ems += c == ' ' ? 0.32f : (std::isupper(c) || std::isdigit(c)) ? 0.72f : 0.58f;
  }
  if (ems > 0 && size * ems > 0.9f * w) size = std::floor(0.9f * w / ems);
  // The minimum comes after the fitting, so on a very small button the caption can still be wider
  // than the limit.
  return std::max(8.0f, size);
}
}  // namespace ui

// Ordering the bounds first matters because std::clamp needs low <= high; a slider with minValue
// above maxValue still works.
void UISlider::setValue(float v) { value = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue)); }

// Does not check enabled or interactable: callers choose a button that may be pressed. The count
// rises even when no operation is reached, and a touchButton name takes precedence over the
// target.
void UIButton::Click() {
  ++clicks_;
  World& w = gameObject().world();
  if (!touchButton.empty()) {
    w.input().releaseButtonNow(touchButton);
    return;
  }
  GameObject* t = target.get();
  if (!t) {
    w.log.write("UI: button '" + gameObject().name + "' has no target for '" + method + "'");
    return;
  }
  if (hasIntArgument)
    t->SendMessage(method, intArgument, SendMessageOptions::RequireReceiver);
  else
    t->SendMessage(method, SendMessageOptions::RequireReceiver);
}

namespace ui {

namespace {
/// Whether an object's widgets can take a tap now: live and shown, and while a full-screen ad
/// holds the input, on the overlay.
bool reachable(World& world, const GameObject& g) {
  return g.activeInHierarchy() && !g.destroyPending() &&
         (!world.input().suppressed() || g.layer == GameObject::kOverlayLayer);
}

/// Buttons that can take a tap now.
std::vector<UIButton*> liveButtons(World& world) {
  std::vector<UIButton*> out;
  for (GameObject* g : drawOrder(world))
    if (reachable(world, *g))
      for (UIButton* b : g->GetComponents<UIButton>())
        if (b->enabled && b->interactable) out.push_back(b);
  return out;
}

}  // namespace

/// Buttons and tap-taking images in drawing order (later ones draw on top, so they take the tap).
std::vector<UIWidget*> tapTargets(World& world) {
  std::vector<UIWidget*> targets;
  for (GameObject* g : drawOrder(world))
    if (reachable(world, *g))
      for (const auto& c : g->components()) {
        // Text and sliders match neither cast, so taps pass through them. A button that is not
        // interactable is left out too, and the tap goes to whatever target lies beneath it.
        auto* w = dynamic_cast<UIWidget*>(c.get());
        if (!w || !w->enabled) continue;
        auto* b = dynamic_cast<UIButton*>(w);
        auto* img = dynamic_cast<UIImage*>(w);
        if ((b && b->interactable) || (img && img->raycastTarget)) targets.push_back(w);
      }
  return targets;
}

UIWidget* topTargetAt(World& world, const std::vector<UIWidget*>& targets, Vector2 topLeft) {
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    if ((*it)->logicalRect(world.screen).Contains(topLeft)) return *it;
  return nullptr;
}

void dispatchClicks(World& world) {
  const auto& clicks = world.input().overlayClicks();
  if (clicks.empty()) return;
  // Gathered once, before the first Click, so an operation that shows or hides widgets does not
  // change the candidates for the frame's remaining taps.
  std::vector<UIWidget*> targets = tapTargets(world);
  // Click points count y from the bottom, widgets from the top: at height 720, y = 100 becomes
  // 620. When an image is topmost the cast gives null, and the tap ends there without reaching a
  // button below.
  for (Vector2 p : clicks)
    if (auto* b = dynamic_cast<UIButton*>(topTargetAt(world, targets, {p.x, static_cast<float>(world.screen.height) - p.y})))
      b->Click();
}

bool clickButton(World& world, const std::string& objectName) {
  // Among equal names the earliest drawn is clicked, and unlike findPressableWidget this ignores
  // whether something covers it.
  for (UIButton* b : liveButtons(world))
    if (b->gameObject().name == objectName) {
      b->Click();
      return true;
    }
  return false;
}

std::optional<Vector2> findPressableWidget(World& world, const std::string& name) {
  std::vector<UIButton*> buttons = liveButtons(world);
  std::vector<UIWidget*> targets = tapTargets(world);
  float h = static_cast<float>(world.screen.height);
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    UIButton* b = *it;
    if (b->gameObject().name != name && b->text != name) continue;
    Rect r = b->logicalRect(world.screen);
    // Only the centre is tested, so a button whose centre is covered is passed over even if its
    // edges are free, and the search goes on to the next match.
    Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    // A button under a modal backdrop or another button shows but cannot be pressed yet.
    if (topTargetAt(world, targets, centre) != b) continue;
    // Flips y back to a bottom origin, the form dispatchClicks expects of its points.
    return Vector2{centre.x, h - centre.y};
  }
  return std::nullopt;
}

namespace {
std::string pathOf(const GameObject& g) {
  std::string p = g.name;
  for (Transform* t = g.transform().parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
  return p;
}
}  // namespace

std::map<std::string, std::string> activeTexts(World& world) {
  std::map<std::string, std::string> out;
  for (GameObject* g : world.objects()) {
    if (!g->activeInHierarchy() || g->destroyPending()) continue;
    for (UIText* t : g->GetComponents<UIText>()) {
      if (!t->enabled) continue;
      // The first text keeps the short name and a later one gets a path such as "Menu/Title". If
      // that path is already a key too, as with a third text on one object, the later text
      // replaces the earlier.
      std::string key = out.count(g->name) ? pathOf(*g) : g->name;
      out[key] = t->text;
    }
  }
  return out;
}

}  // namespace ui

// Scene-data fields and names. They sit beside the class's own code so that the registration is
// linked in whenever the class is.
namespace {
// Fields common to the widget types, listed once so that their scene-data names stay the same in
// each.
template <class W, class T>
void widgetFields(Fields<T>& f) {
  f.Field("enabled", &UIWidget::enabled);
  f.Field("rect", &UIWidget::rect);
  f.Field("color", &UIWidget::color);
  f.Field("anchor", &UIWidget::anchor);
  f.Field("anchorMax", &UIWidget::anchorMax);
  f.Field("stretch", &UIWidget::stretch);
}
}  // namespace

void UIText::Reflect(Fields<UIText>& f) {
  widgetFields<UIText>(f);
  f.Field("text", &UIText::text);
  f.Field("fontSize", &UIText::fontSize);
  f.Field("alignment", &UIText::alignment);
}

void UISlider::Reflect(Fields<UISlider>& f) {
  widgetFields<UISlider>(f);
  f.Field("value", &UISlider::value);
  f.Field("minValue", &UISlider::minValue);
  f.Field("maxValue", &UISlider::maxValue);
}

void UIImage::Reflect(Fields<UIImage>& f) {
  widgetFields<UIImage>(f);
  f.Field("sprite", &UIImage::sprite);
  f.Field("fillAmount", &UIImage::fillAmount);
  f.Field("raycastTarget", &UIImage::raycastTarget);
}

void UIButton::Reflect(Fields<UIButton>& f) {
  widgetFields<UIButton>(f);
  f.Field("text", &UIButton::text);
  f.Field("target", &UIButton::target);
  f.Field("method", &UIButton::method);
  f.Field("hasIntArgument", &UIButton::hasIntArgument);
  f.Field("intArgument", &UIButton::intArgument);
  f.Field("interactable", &UIButton::interactable);
  f.Field("touchButton", &UIButton::touchButton);
}

// The flags exist so that add() runs during static initialisation; the strings, not the class
// names, are what each type is registered under.
[[maybe_unused]] static const bool kTextRegistered = Registry::get().add<UIText>("Text");
[[maybe_unused]] static const bool kSliderRegistered = Registry::get().add<UISlider>("Slider");
[[maybe_unused]] static const bool kImageRegistered = Registry::get().add<UIImage>("Image");
[[maybe_unused]] static const bool kButtonRegistered = Registry::get().add<UIButton>("Button");

}  // namespace engine
