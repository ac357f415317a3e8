// The logical screen: a 1280x720 layout box fitted to the device's safe area, the retained canvas
// anchored in it, and the layout list (what the run report shows) in device pixels, in drawing
// order, with owners and taps.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiLayout.h"
#include "engine/input/Input.h"
#include "engine/ui/UiWidgets.h"
#include "engine/visual/Camera.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

TEST(ScreenState, FitsTheLayoutBoxAlongTheTighterSide) {
  struct Case {
    int w, h;
    float density;
    SafeInsets safe;
    int logicalW, logicalH;
    float scale;
  } cases[] = {
      {2532, 1170, 3, {}, 1558, 720, 1.625f},            // a phone held sideways: wider than 16:9
      {2400, 1080, 2.625f, {}, 1600, 720, 1.5f},
      {2048, 1536, 2, {}, 1280, 960, 1.6f},              // 4:3: the width fits, the height grows
      {1280, 720, 1, {}, 1280, 720, 1.0f},
      {2532, 1170, 3, {141, 0, 141, 63}, 1463, 720, 1.5375f},  // notch and home bar cut in
      {1170, 2532, 3, {}, 1280, 2770, 0.9140625f},       // portrait
  };
  for (const Case& c : cases) {
    ScreenState s;
    s.setDevice(c.w, c.h, c.density, c.safe);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(s.width, c.logicalW);
    EXPECT_EQ(s.height, c.logicalH);
    EXPECT_NEAR(s.scale, c.scale, 1e-5f);
    EXPECT_EQ(s.density, c.density);
    // A device point and its touch position map back and forth; the safe area's corner is the
    // logical origin.
    const Vector2 touch = s.touchFromDevice({c.safe.left, static_cast<float>(c.h) - c.safe.top});
    EXPECT_NEAR(touch.x, 0, 1e-3f);
    EXPECT_NEAR(touch.y, static_cast<float>(c.h - c.safe.top - c.safe.bottom) / s.scale, 0.5f);  // whole logical pixels
    const Vector2 back = s.deviceFromTouch(s.touchFromDevice({700, 300}));
    EXPECT_NEAR(back.x, 700, 1e-2f);
    EXPECT_NEAR(back.y, 300, 1e-2f);
  }
  ScreenState broken;
  broken.setDevice(0, -5, std::nanf(""), {1e9f, -3, 0, 0});
  EXPECT_EQ(broken.deviceWidth, 1);
  EXPECT_EQ(broken.density, 1);
  EXPECT_GT(broken.scale, 0);
}

TEST(RetainedCanvas, KeepsItsProportionsAndGoesWhereItsAnchorSays) {
  ScreenState s;
  s.setDevice(2532, 1170, 3);  // logical 1558x720: 278 spare logical pixels across
  UIButton b;
  b.rect = {1680, 20, 200, 130};
  auto near = [](Rect a, Rect e) {
    return std::fabs(a.x - e.x) < 0.05f && std::fabs(a.y - e.y) < 0.05f && std::fabs(a.width - e.width) < 0.05f &&
           std::fabs(a.height - e.height) < 0.05f;
  };
  const float k = 1.625f / 1.5f;  // device pixels a canvas unit, the same along both axes
  b.anchor = {1, 0};
  EXPECT_TRUE(near(b.screenRect(s), {1680 * k + 278 * 1.625f, 20 * k, 200 * k, 130 * k}));
  b.anchor = {0.5f, 0.5f};
  EXPECT_TRUE(near(b.screenRect(s), {1680 * k + 139 * 1.625f, 20 * k, 200 * k, 130 * k}));
  b.anchor = {0, 0};
  EXPECT_TRUE(near(b.screenRect(s), {1680 * k, 20 * k, 200 * k, 130 * k}));
  // Anchored apart, the far edges follow their own anchor: the left half of any screen, its top
  // 100 and bottom 50 logical pixels kept clear as the steering zone does.
  UIImage area;
  area.rect = {0, 150, 960, 855};
  area.anchor = {0, 0};
  area.anchorMax = {0.5f, 1};
  s.setDevice(2048, 1536, 2);  // logical 1280x960
  EXPECT_TRUE(near(area.logicalRect(s), {0, 100, 640, 960 - 150}));
  s.setDevice(2532, 1170, 3);
  EXPECT_TRUE(near(area.logicalRect(s), {0, 100, 779, 720 - 150}));
  UIImage backdrop;
  backdrop.rect = {0, 0, 1920, 1080};
  backdrop.stretch = true;
  s.setDevice(2532, 1170, 3, {100, 0, 50, 30});
  EXPECT_TRUE(near(backdrop.screenRect(s), {0, 0, 2532, 1170})) << "a backdrop covers the whole device, notch too";
  // Canvas text sizes follow the same factor: 10 points on this phone is 30 device pixels.
  UIText t;
  t.fontSize = 28;
  s.setDevice(2532, 1170, 3);
  EXPECT_EQ(ui::textFontPx(t, s), std::round(28 * k));
}

TEST(ScreenState, ProjectionsMeetTouchesWhereTheViewFillsTheDevice) {
  TestWorld t;
  // A notch on the left: the view still fills the device, so the point straight ahead sits at
  // the device's centre, which is left of the logical screen's centre by half the inset.
  t.world.screen.setDevice(2532, 1170, 3, {141, 0, 0, 0});
  GameObject* g = t.world.CreateObject("Eye");
  Camera* cam = g->AddComponent<Camera>();
  const Vector3 ahead = cam->WorldToScreenPoint({0, 0, 50});
  const ScreenState& s = t.world.screen;
  const Vector2 centre = s.touchFromDevice({1266, 585});
  EXPECT_NEAR(ahead.x, centre.x, 0.01f);
  EXPECT_NEAR(ahead.y, centre.y, 0.01f);
  EXPECT_LT(ahead.x, static_cast<float>(s.width) / 2);
  // And back: the ray through a projected point passes through it.
  const Vector3 p{12, -7, 80};
  const Vector3 onScreen = cam->WorldToScreenPoint(p);
  const Ray r = cam->ScreenPointToRay(onScreen);
  const Vector3 toP = (p - r.origin).normalized();
  EXPECT_GT(Vector3::Dot(toP, r.direction.normalized()), 0.99999f);
}

class TiltedHud : public Behaviour {
 public:
  void OnGUI() override {
    GUI::Label({10, 10, 200, 40}, "HEADING");
    GUIUtility::RotateAroundPivot(90, {100, 100});
    GUI::Button({100, 90, 100, 20}, "TURNED");
  }
};
[[maybe_unused]] const bool kTiltedHud = Registry::get().add<TiltedHud>("ScreenLayoutTiltedHud");

TEST(GuiLayout, ListsZonesWidgetsThePassAndTheOverlayBackToFrontInDevicePixels) {
  TestWorld t;
  t.world.screen.setDevice(2560, 1440, 2);  // logical 1280x720 at 2 device pixels each
  t.load(R"({"objects":[
    {"name":"Hud","components":[{"type":"ScreenLayoutTiltedHud"}]},
    {"name":"Pause","components":[{"type":"Button","fields":{"rect":[1780,20,120,120],"text":"II","anchor":[1,0]}}]},
    {"name":"Shade","components":[{"type":"Image","fields":{"rect":[0,0,300,300],"raycastTarget":true}}]}]})");
  GameObject* ad = t.world.CreateObject("CloseAd");
  ad->layer = GameObject::kOverlayLayer;
  ad->AddComponent<UIButton>()->rect = {0, 0, 150, 150};
  int zoneKey = 0;
  t.frames(1);
  // A zone polled in a frame shows in that frame's list (noted in touch coordinates, y up).
  t.world.gui().noteZone(&zoneKey, {640, 0, 640, 720}, "fire", "Jet");
  t.world.gui().noteZone(&zoneKey, {640, 0, 640, 720}, "fire", "Jet");  // polled twice: one entry
  t.world.frame(1.0 / 60);

  const std::vector<gui::Element> els = gui::layout(t.world);
  ASSERT_EQ(els.size(), 6u);
  const char* kinds[] = {"zone", "button", "image", "label", "button", "button"};
  const char* owners[] = {"Jet", "Pause", "Shade", "Hud", "Hud", "CloseAd"};
  for (size_t i = 0; i < els.size(); ++i) {
    EXPECT_EQ(els[i].kind, kinds[i]) << i;
    EXPECT_EQ(els[i].owner, owners[i]) << i;
  }
  const float k = 2.0f / 1.5f;
  EXPECT_EQ(els[0].rect, (Rect{1280, 0, 1280, 1440}));
  EXPECT_TRUE(els[0].tap);
  EXPECT_NEAR(els[1].rect.x, 1780 * k, 0.01f);
  EXPECT_NEAR(els[1].rect.width, 120 * k, 0.01f);
  EXPECT_TRUE(els[1].tap);
  EXPECT_EQ(els[1].fontPx, std::floor(120 * k * 0.42f));
  EXPECT_EQ(ui::buttonFontPx(260, 260, "MUSIC"), std::floor(0.9f * 260 / (5 * 0.72f))) << "a long caption shrinks to fit";
  EXPECT_FALSE(els[2].tap) << "an image that takes taps reaches no control";
  EXPECT_EQ(els[3].rect, (Rect{20, 20, 400, 80}));
  EXPECT_EQ(els[3].fontPx, 40) << "the default 20 logical pixels";
  EXPECT_FALSE(els[3].tap);
  // The turned button's bounding box: it stands below its pivot, 20x100 logical.
  EXPECT_NEAR(els[4].rect.x, 180, 0.01f);
  EXPECT_NEAR(els[4].rect.y, 200, 0.01f);
  EXPECT_NEAR(els[4].rect.width, 40, 0.01f);
  EXPECT_NEAR(els[4].rect.height, 200, 0.01f);
  EXPECT_TRUE(els[4].tap);
  EXPECT_TRUE(els[5].tap);

  // The next frame polls no zone: it is gone from the list.
  t.world.frame(1.0 / 60);
  EXPECT_EQ(gui::layout(t.world).front().kind, "button");
}

}  // namespace

namespace {

TEST(PortraitHold, UprightHoldsTheGameBehindTheHintAndSidewaysResumes) {
  TestWorld t;
  t.load(R"({"objects":[{"name":"Play","components":[{"type":"Button","fields":{"rect":[0,0,1920,1080],"target":"/Play","method":"Nothing"}}]}]})");
  t.world.time.timeScale = 0.5f;  // the game's own choice, kept across the hold
  t.world.screen.setDevice(1170, 2532, 3);
  t.frames(1);
  const double held = t.world.time.time;
  EXPECT_EQ(t.world.time.timeScale, 0);
  t.world.input().tap({300, 300});
  t.frames(120);
  EXPECT_DOUBLE_EQ(t.world.time.time, held) << "game time stands still while upright";
  EXPECT_EQ(t.find("Play")->GetComponent<UIButton>()->clicks(), 0) << "taps reach nothing behind the hint";
  const std::vector<gui::Element> shown = gui::layout(t.world);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().owner, "RotateHint");
  EXPECT_EQ(shown.back().text, "Turn your phone sideways to fly.");
  EXPECT_FALSE(shown.front().tap) << "the button under the hint takes no tap";

  t.world.screen.setDevice(2532, 1170, 3);
  t.frames(60);
  EXPECT_EQ(t.world.time.timeScale, 0.5f);
  EXPECT_GT(t.world.time.time, held + 0.4);
  EXPECT_NE(gui::layout(t.world).back().owner, "RotateHint");
}

}  // namespace

#include "engine/prefs/PrefsStore.h"
#include "engine/visual/RenderScale.h"

namespace {

TEST(RenderScale, AutomaticOnDenseScreensOnlyAndTheSettingCycles) {
  struct Case {
    int w, h;
    float density;
    int percent;
    float scale;
  } cases[] = {
      {1280, 720, 1, 0, 1.0f},           // a desktop draws every pixel
      {2560, 1440, 1.5f, 0, 1.0f},
      {2532, 1170, 3, 0, 0.3944f},       // about 460,800 pixels
      {2048, 1536, 2, 0, 0.3827f},
      {2532, 1170, 3, 75, 0.75f},        // the player's choice wins
      {2532, 1170, 3, 10, 0.25f},        // clamped to 25..100
      {8000, 8000, 4, 0, 1.0f / 3.0f},   // never under a third of a side
  };
  for (const Case& c : cases) {
    ScreenState s;
    s.setDevice(c.w, c.h, c.density);
    EXPECT_NEAR(renderScaleFor(s, c.percent), c.scale, 1e-3f) << c.w << "x" << c.h << "@" << c.density << " " << c.percent;
  }

  TestWorld t;
  t.world.screen.setDevice(2532, 1170, 3);
  t.load(R"({"objects":[{"name":"CycleRenderScale","components":[
    {"type":"Button","fields":{"rect":[0,0,400,130],"target":"/CycleRenderScale","method":"CycleRenderScale"}},
    {"type":"RenderScaleSetting"}]}]})");
  t.frames(1);
  UIButton* b = t.find("CycleRenderScale")->GetComponent<UIButton>();
  EXPECT_EQ(b->text, "GRAPHICS AUTO");
  const char* captions[] = {"GRAPHICS 100%", "GRAPHICS 75%", "GRAPHICS 50%", "GRAPHICS AUTO"};
  const int saved[] = {100, 75, 50, 0};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(ui::clickButton(t.world, "CycleRenderScale"));
    EXPECT_EQ(b->text, captions[i]);
    EXPECT_EQ(t.world.prefs().getInt(kRenderScaleKey, -1), saved[i]);
    EXPECT_NEAR(currentRenderScale(t.world), saved[i] ? saved[i] / 100.0f : 0.3944f, 1e-3f);
  }
}

}  // namespace
