// The demo menu: logo, the four buttons and the credit line laid out by integer halves, the scene
// each button loads, and the label alignment it leaves on the skin.
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneLoader.h"
#include "support/TestWorld.h"

using engine::GuiCommand;
using testing_support::TestWorld;

namespace {

// Sets no skin, so the menu draws with the world's default skin.
const std::string kMenu = R"({"objects":[{"name":"Menu","components":[{"type":"Mainmeu","fields":{"Logo":"logo512"}}]}]})";

// Keeps the order of drawing, so an index into the result is the position among commands of that
// kind. The cast is there because the helper takes a const world but reads it through a non-const
// member.
std::vector<GuiCommand> of(const TestWorld& t, GuiCommand::Kind k) {
  std::vector<GuiCommand> out;
  for (const GuiCommand& c : const_cast<TestWorld&>(t).world.gui().commands())
    if (c.kind == k) out.push_back(c);
  return out;
}

}  // namespace

// Both widths must give the same columns: 1281 / 2 is 640 in integers, so the logo starts at 640 -
// 256 = 384 and the buttons at 640 - 150 = 490. Float halves would move them to 384.5 and 490.5.
// The credit line alone follows the true width.
TEST(Mainmeu, LayoutByIntegerHalvesOnEvenAndOddWidths) {
  engine::Texture::setSize("logo512", 512, 256);
  for (int width : {1280, 1281}) {
    TestWorld t(width, 720);
    t.load(kMenu);
    t.frames(1);
    auto logo = of(t, GuiCommand::Kind::Texture);
    ASSERT_EQ(logo.size(), 1u);
    EXPECT_EQ(logo[0].rect, engine::Rect(384, 210, 512, 256)) << width;
    auto buttons = of(t, GuiCommand::Kind::Button);
    ASSERT_EQ(buttons.size(), 4u);
    const char* captions[] = {"Classic", "Modern", "Invasion", "Star Fighter"};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(buttons[i].text, captions[i]);
      EXPECT_EQ(buttons[i].rect, engine::Rect(490, 410 + 50 * static_cast<float>(i), 300, 40)) << width << " " << i;
    }
    auto labels = of(t, GuiCommand::Kind::Label);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].rect, engine::Rect(0, 630, static_cast<float>(width), 50));
    EXPECT_EQ(labels[0].style.alignment, engine::TextAnchor::MiddleCenter);
    EXPECT_FALSE(labels[0].text.empty());
  }
}

TEST(Mainmeu, WithoutASkinTheDefaultSkinTurnsMiddleCentreForLaterLabels) {
  TestWorld t;
  t.load(kMenu);
  EXPECT_EQ(t.world.gui().defaultSkin().label.alignment, engine::TextAnchor::UpperLeft);
  // Loading leaves the skin alone; it is the first drawn frame that changes it.
  t.frames(1);
  EXPECT_EQ(t.world.gui().defaultSkin().label.alignment, engine::TextAnchor::MiddleCenter);

  // With a skin of its own the default skin is left as it was.
  TestWorld s;
  s.load(R"({"objects":[{"name":"Menu","components":[{"type":"Mainmeu","fields":{"Logo":"logo512",
    "skin":{"label":{"fontSize":18},"button":{"fontSize":22}}}}]}]})");
  s.frames(1);
  EXPECT_EQ(s.world.gui().defaultSkin().label.alignment, engine::TextAnchor::UpperLeft);
  EXPECT_EQ(of(s, GuiCommand::Kind::Button).at(0).style.fontSize, 22);
  EXPECT_EQ(of(s, GuiCommand::Kind::Label).at(0).style.fontSize, 18);
}

TEST(Mainmeu, EachButtonLoadsItsSceneByName) {
  // Heights are the button centres counted from the top: the first button starts at 410 and is 40
  // high, so 430, then 50 more for each. The last scene name has no space, unlike its caption.
  const std::pair<float, const char*> presses[] = {
      {430, "Classic"}, {480, "Modern"}, {530, "Invasion"}, {580, "StarFighter"}};
  for (auto [y, scene] : presses) {
    TestWorld t;
    t.loadScene("Mainmenu");
    t.frames(1);
    // Taps count y from the bottom while the layout counts from the top, hence the flip.
    t.world.input().tap({640, 720 - y});
    t.frames(1);
    EXPECT_EQ(t.world.scenes().active().name, scene);
    // Lets the loaded scene run for a second, so that errors from its first frames reach the log
    // too.
    t.seconds(1);
    EXPECT_FALSE(t.logged("ERROR: ")) << scene;
  }
}
