/*
 * Checks GUI drawing and clicks through a whole world, and the text form of floats. Small
 * components registered here are created by name from scene JSON; a frame runs their OnGUI, and
 * the tests then read the recorded commands or the components' counters. A tap is fed before the
 * frame that should see it. The drawing state is shared between hooks, so the tests also check
 * what carries over from one hook to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/gui/FloatText.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/ui/UiWidgets.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
// Serves both kinds of button: OnGUI counts hits on its own button in buttonHits, while a scene
// button calls Press by name and counts in presses. Two counters show which path a click took.
class Panel : public Behaviour {
 public:
  static void Reflect(Fields<Panel>& f) { f.Method("Press", &Panel::Press); }
  int presses = 0, buttonHits = 0;
  void Press() { ++presses; }
  void OnGUI() override {
    GUI::Label({10, 10, 100, 20}, "Score");
    Matrix4x4 saved = GUI::matrix();
    // The old matrix must be put back before the button is drawn. Under the quarter turn a point
    // (x, y) lands at (100 - y, x), which would carry the Fire button off the left edge and away
    // from the tap.
    GUIUtility::RotateAroundPivot(90, {50, 50});
    GUI::DrawTexture({40, 40, 20, 20}, Texture{"crosshair"});
    GUI::setMatrix(saved);
    if (GUI::Button({100, 600, 200, 80}, "Fire")) ++buttonHits;
  }
};
CORVANE_COMPONENT(Panel)
}  // namespace

TEST(GuiPass, RecordsCommandsAndHitsButtonsWithTaps) {
  testing_support::TestWorld t;
  t.load(R"({"objects":[{"name":"P","components":[{"type":"Panel"}]}]})");
  t.frames(1);
  auto* p = t.find("P")->GetComponent<Panel>();
  EXPECT_EQ(t.world.gui().texts(), (std::vector<std::string>{"Score", "Fire"}));
  const auto& cmds = t.world.gui().commands();
  auto tex = std::find_if(cmds.begin(), cmds.end(), [](auto& c) { return c.kind == GuiCommand::Kind::Texture; });
  // Stops the test here if no texture was recorded, since the lines below read through the
  // iterator.
  ASSERT_NE(tex, cmds.end());
  // The texture was drawn under the rotated matrix: its corner (40, 40) maps around (50, 50).
  Vector3 corner = tex->matrix.MultiplyPoint3x4({40, 40, 0});
  // The corner is (-10, -10) from the pivot; a quarter turn makes that (10, -10), so it lands at
  // (60, 40).
  EXPECT_NEAR(corner.x, 60, 1e-3);
  EXPECT_NEAR(corner.y, 40, 1e-3);
  // Touch y is from the bottom: GUI y 640 is touch y 80 on a 720-pixel screen.
  t.world.input().tap({150, 80});
  t.frames(1);
  EXPECT_EQ(p->buttonHits, 1);
  // With no new tap the count stays at 1: a click lasts a single frame.
  t.frames(1);
  EXPECT_EQ(p->buttonHits, 1);
}

// One reference unit is 2/3 of a logical pixel here, so the tap that lands at reference (100, 100)
// is inside the 400 by 200 button. The second tap, touch (400, 100), is (400, 620) from the top,
// or reference (600, 930), and misses.
TEST(RetainedUi, ButtonClicksCallTheBoundOperationScaledFromTheReferenceCanvas) {
  testing_support::TestWorld t;
  t.world.screen.setDevice(960, 540);  // logical 1280x720 at 0.75 device pixels each
  t.load(R"({"objects":[{"name":"P","components":[{"type":"Panel"}]},
    {"name":"Canvas","children":[{"name":"Go","components":[{"type":"Button","fields":{"rect":[0,0,400,200],"target":"/P","method":"Press"}}]}]}]})");
  t.frames(1);
  // Reference (100, 100) is logical (66.7, 66.7) top-left, touch y 720 - 66.7.
  t.world.input().tap({66.7f, 653.3f});
  t.frames(1);
  EXPECT_EQ(t.find("P")->GetComponent<Panel>()->presses, 1);
  t.world.input().tap({400, 100});
  t.frames(1);
  EXPECT_EQ(t.find("P")->GetComponent<Panel>()->presses, 1);
}

namespace {
// Turns and tints without restoring, and reshapes the default skin's labels.
class Spinner : public Behaviour {
 public:
  void OnGUI() override {
    GUI::setColor({0, 1, 0, 0.5f});
    GUIUtility::RotateAroundPivot(30, {100, 100});
    // Done before setSkin, so the size goes to the default skin that Writer draws with later.
    GUI::skin().label.fontSize = 40;
    // The skin is a local that ends with the hook, while the test reads the label's alignment
    // after the frame.
    GUISkin own;
    own.label.alignment = TextAnchor::LowerRight;
    GUI::setSkin(own);
    GUI::Label({0, 0, 10, 10}, "spun");
  }
};
class Writer : public Behaviour {
 public:
  // Sets no state of its own, so anything unusual in its label was left by an earlier hook.
  void OnGUI() override { GUI::Label({0, 0, 10, 10}, "plain"); }
};
CORVANE_COMPONENT(Spinner)
CORVANE_COMPONENT(Writer)

const GuiCommand& labelText(World& w, const std::string& text) {
  // The result refers into the world's command list, so use it before running another frame.
  for (const GuiCommand& c : w.gui().commands())
    if (c.kind == GuiCommand::Kind::Label && c.text == text) return c;
  throw std::runtime_error("no label " + text);
}
}  // namespace

// Spinner comes first in the scene, so its changes are in place when Writer's hook begins.
TEST(GuiPass, ColourMatrixAndActiveSkinBelongToOneHookWhileDefaultSkinChangesStay) {
  testing_support::TestWorld t;
  t.load(R"({"objects":[{"name":"A","components":[{"type":"Spinner"}]},{"name":"B","components":[{"type":"Writer"}]}]})");
  t.frames(1);
  const GuiCommand& spun = labelText(t.world, "spun");
  // (200, 100) is 100 to the right of the pivot, so a turn of 30 degrees moves its y to 100 + 100
  // * 0.5 = 150.
  EXPECT_NEAR(spun.matrix.MultiplyPoint3x4({200, 100, 0}).y, 100 + 100 * std::sin(30 * Mathf::Deg2Rad), 1e-3);
  EXPECT_EQ(spun.style.alignment, TextAnchor::LowerRight);
  const GuiCommand& plain = labelText(t.world, "plain");
  EXPECT_EQ(plain.color, Color::white());
  Vector3 p = plain.matrix.MultiplyPoint3x4({200, 100, 0});
  EXPECT_NEAR(p.x, 200, 1e-4);
  EXPECT_NEAR(p.y, 100, 1e-4);
  // The later hook draws with the default skin, which keeps the font size the first one gave it.
  EXPECT_EQ(plain.style.alignment, TextAnchor::UpperLeft);
  EXPECT_EQ(plain.style.fontSize, 40);
}

// The cases sit on both sides of each switch to exponent form: 1234567 still fits seven digits,
// 12345678 is rounded to 1.234568E+07, and 0.0001 stays plain where 0.00001 does not. Negative
// zero loses its sign.
TEST(FloatText, GeneralFormatWithSevenSignificantDigits) {
  const std::pair<float, const char*> cases[] = {
      {0, "0"},          {-0.0f, "0"},          {5, "5"},           {123.4567f, "123.4567"},
      {0.1f, "0.1"},     {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"}, {0.0001f, "0.0001"},
      {0.00001f, "1E-05"}, {-2.5f, "-2.5"},      {1.0f / 3.0f, "0.3333333"},
      {std::numeric_limits<float>::infinity(), "Infinity"}, {-std::numeric_limits<float>::infinity(), "-Infinity"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
  };
  for (auto [v, text] : cases) EXPECT_EQ(FloatText(v), text) << v;
}
