#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/ui/UiWidgets.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
class Panel : public Behaviour {
 public:
  static void Reflect(Fields<Panel>& f) { f.Method("Press", &Panel::Press); }
  int presses = 0, buttonHits = 0;
  void Press() { ++presses; }
  void OnGUI() override {
    GUI::Label({10, 10, 100, 20}, "Score");
    Matrix4x4 saved = GUI::matrix();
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
  ASSERT_NE(tex, cmds.end());
  // The texture was drawn under the rotated matrix: its corner (40, 40) maps around (50, 50).
  Vector3 corner = tex->matrix.MultiplyPoint3x4({40, 40, 0});
  EXPECT_NEAR(corner.x, 60, 1e-3);
  EXPECT_NEAR(corner.y, 40, 1e-3);
  // Touch y is from the bottom: GUI y 640 is touch y 80 on a 720-pixel screen.
  t.world.input().tap({150, 80});
  t.frames(1);
  EXPECT_EQ(p->buttonHits, 1);
  t.frames(1);
  EXPECT_EQ(p->buttonHits, 1);
}

TEST(RetainedUi, ButtonClicksCallTheBoundOperationScaledFromTheReferenceCanvas) {
  testing_support::TestWorld t(960, 540);
  t.load(R"({"objects":[{"name":"P","components":[{"type":"Panel"}]},
    {"name":"Canvas","children":[{"name":"Go","components":[{"type":"Button","fields":{"rect":[0,0,400,200],"target":"/P","method":"Press"}}]}]}]})");
  t.frames(1);
  // Reference (100, 100) is screen (50, 50) top-left, touch y 540 - 50.
  t.world.input().tap({50, 490});
  t.frames(1);
  EXPECT_EQ(t.find("P")->GetComponent<Panel>()->presses, 1);
  t.world.input().tap({400, 100});
  t.frames(1);
  EXPECT_EQ(t.find("P")->GetComponent<Panel>()->presses, 1);
}
