/*
 * Works out the scale the 3D scene is drawn at and lets a button change it. A run override comes
 * first, then the saved percentage, and 0 in either means a scale derived from the screen. The
 * choice is held in a slot of the World, which drawing and the button both read.
 */
#include "engine/visual/RenderScale.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/UiWidgets.h"

namespace engine {

float autoRenderScale(const ScreenState& s) {
  if (s.density <= 1.5f) return 1.0f;
  const float pixels = static_cast<float>(s.deviceWidth) * static_cast<float>(s.deviceHeight);
  // The root is there because the scale applies to both sides: 2400 x 1080 gives sqrt(460800 /
  // 2592000), about 0.42.
  return std::clamp(std::sqrt(kAutoRenderPixels / pixels), 1.0f / 3.0f, 1.0f);
}

float renderScaleFor(const ScreenState& s, int percent) {
  if (percent <= 0) return autoRenderScale(s);
  return static_cast<float>(std::clamp(percent, 25, 100)) / 100.0f;
}

namespace {
// The first read replaces -1 with a value of at least 0, so the settings are not asked again.
int choice(World& w) {
  RenderScaleChoice& c = w.slot<RenderScaleChoice>();
  if (c.runOverride >= 0) return c.runOverride;
  if (c.percent < 0) c.percent = std::max(0, w.prefs().getInt(kRenderScaleKey, 0));
  return c.percent;
}
constexpr int kSteps[] = {0, 100, 75, 50};
}  // namespace

float currentRenderScale(World& w) { return renderScaleFor(w.screen, choice(w)); }

void RenderScaleSetting::Reflect(Fields<RenderScaleSetting>& f) {
  f.Field("Caption", &RenderScaleSetting::Caption);
  f.Method("CycleRenderScale", &RenderScaleSetting::CycleRenderScale);
}

void RenderScaleSetting::Start() { show(); }

void RenderScaleSetting::CycleRenderScale() {
  World& w = gameObject().world();
  const int now = choice(w);
  const int* at = std::find(std::begin(kSteps), std::end(kSteps), now);
  // 75 goes to 50; 50, the last step, and values not in the list, such as 60, go to 0.
  const int next = (at == std::end(kSteps) || at + 1 == std::end(kSteps)) ? kSteps[0] : at[1];
  RenderScaleChoice& c = w.slot<RenderScaleChoice>();
  c.percent = next;
  // Left in place, the override would still win in choice() and hide the new percentage.
  c.runOverride = -1;  // the player's choice wins from now on
  w.prefs().setInt(kRenderScaleKey, next);
  show();
}

void RenderScaleSetting::show() {
  const int p = choice(gameObject().world());
  const std::string value = p <= 0 ? "AUTO" : std::to_string(p) + "%";
  for (UIButton* b : gameObject().GetComponents<UIButton>()) b->text = Caption + " " + value;
}

// Registered with the other visual components (RenderRegistration.cpp), which every world links.
}  // namespace engine
