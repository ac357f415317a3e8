// The GUI record drawn through ImGui: layout helpers, then pixels under SDL's offscreen driver
// (skipped where no GL context can be made).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/gui/Gui.h"
#include "engine/ui/UiWidgets.h"
#include "engine/platform/gl_window.h"
#include "engine/gfx/gpu_textures.h"
#include "engine/gui/painter/gui_context.h"
#include "engine/gui/painter/gui_draw.h"
#include "engine/gfx/screenshot.h"
#include "support/TestWorld.h"

namespace engine::window {
namespace {

using engine::Rect;
using engine::TextAnchor;

// The text leaves 300 - 50 = 250 spare across and 60 - 20 = 40 down. Centring adds half of that to
// the corner (225, 220), and right or lower anchors add all of it (350, 240).
TEST(GuiLayout, AlignmentPlacesTextInAllNineAnchors) {
  const Rect r{100, 200, 300, 60};
  const engine::Vector2 size{50, 20};
  struct Case {
    TextAnchor a;
    float x, y;
  };
  const Case cases[] = {{TextAnchor::UpperLeft, 100, 200},    {TextAnchor::UpperCenter, 225, 200},
                        {TextAnchor::UpperRight, 350, 200},   {TextAnchor::MiddleLeft, 100, 220},
                        {TextAnchor::MiddleCenter, 225, 220}, {TextAnchor::MiddleRight, 350, 220},
                        {TextAnchor::LowerLeft, 100, 240},    {TextAnchor::LowerCenter, 225, 240},
                        {TextAnchor::LowerRight, 350, 240}};
  for (const Case& c : cases) {
    engine::Vector2 p = GuiPainter::Align(r, size, c.a);
    EXPECT_FLOAT_EQ(p.x, c.x) << static_cast<int>(c.a);
    EXPECT_FLOAT_EQ(p.y, c.y) << static_cast<int>(c.a);
  }
}

TEST(GuiLayout, TextureCoordinatesAndScaleModes) {
  engine::GuiCommand c{};
  c.kind = engine::GuiCommand::Kind::Texture;
  c.rect = {0, 0, 200, 100};
  // The height ladder's coordinates: x 1..2, y from H * 0.01 for 5 repeats, v up from the bottom.
  c.hasTexCoords = true;
  // Order is x, y, width, height. The top edge is y + height = 5.5 and the bottom 0.5; flipping v
  // gives 1 - 5.5 = -4.5 at the top and 0.5 at the bottom.
  c.texCoords = {1, 0.5f, 1, 5};
  GuiPainter::Placement p = GuiPainter::Place(c, 64, 64);
  EXPECT_FLOAT_EQ(p.uv0.x, 1);
  EXPECT_FLOAT_EQ(p.uv1.x, 2);
  EXPECT_FLOAT_EQ(p.uv0.y, 1 - 5.5f);
  EXPECT_FLOAT_EQ(p.uv1.y, 0.5f);

  c.hasTexCoords = false;
  // A square picture in a 200 by 100 rectangle shrinks to 100 by 100, leaving (200 - 100) / 2 = 50
  // on each side.
  c.scaleMode = engine::ScaleMode::ScaleToFit;
  p = GuiPainter::Place(c, 64, 64);
  EXPECT_EQ(p.rect, (Rect{50, 0, 100, 100}));
  // Filling the width of 200 makes the square picture 200 tall, but only 100 fits, so the middle
  // half of v is shown, 0.25 to 0.75.
  c.scaleMode = engine::ScaleMode::ScaleAndCrop;
  p = GuiPainter::Place(c, 64, 64);
  EXPECT_EQ(p.rect, c.rect);
  EXPECT_FLOAT_EQ(p.uv0.y, 0.25f);
  EXPECT_FLOAT_EQ(p.uv1.y, 0.75f);
  c.scaleMode = engine::ScaleMode::StretchToFill;
  p = GuiPainter::Place(c, 64, 64);
  EXPECT_EQ(p.rect, c.rect);
}

class GuiPixels : public ::testing::Test {
 protected:
  static constexpr int kW = 320, kH = 180;
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions o = WindowOptions::Hidden(kW, kH);
    std::string err;
    if (!window_.Create(o, &err)) GTEST_SKIP() << "no GL context: " << err;
    ASSERT_TRUE(gui_.Init(window_.Sdl(), window_.Context(), &err)) << err;
    // A plain red picture to follow around the screen.
    Image red;
    red.width = red.height = 4;
    red.rgba.assign(64, 0);
    for (size_t i = 0; i < 64; i += 4) red.rgba[i] = red.rgba[i + 3] = 255;
    textures_.Put("test_red", red);
    t_.world.screen.setDevice(kW, kH);
  }
  void TearDown() override {
    textures_.Shutdown();
    gui_.Shutdown();
  }
  std::vector<uint8_t> Paint() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    gui_.BeginFrame();
    GuiPainter painter(gui_, textures_);
    painter.Draw(t_.world, 1.0f, {});
    gui_.EndFrame();
    return ReadPixelsTopDown(kW, kH);
  }
  const uint8_t* At(const std::vector<uint8_t>& px, int x, int y) { return &px[(y * kW + x) * 4]; }

  GlWindow window_;
  GuiContext gui_;
  TextureCache textures_;
  testing_support::TestWorld t_{kW, kH};
};

TEST_F(GuiPixels, RotationAboutAPivotAndTheGuiColour) {
  engine::GuiRecorder& g = t_.world.gui();
  g.begin(kW, kH, {});
  // The pass draws in logical pixels, four to a device pixel here (1280x720 on 320x180). A bar
  // from device (100, 80) to (200, 100), turned 90 degrees about its left end's middle: it then
  // stands vertically below (100, 90), so the turn acts on logical pixels as drawn.
  engine::Texture red{"test_red"};
  g.setMatrix(engine::Matrix4x4::Translate({400, 360, 0}) *
              engine::Matrix4x4::TRS({}, engine::Quaternion::AngleAxis(90, engine::Vector3::forward()),
                                     engine::Vector3::one()) *
              engine::Matrix4x4::Translate({-400, -360, 0}));
  g.texture({400, 320, 400, 80}, red, engine::ScaleMode::StretchToFill, nullptr);
  g.setMatrix(engine::Matrix4x4::identity());
  g.setColor({0, 1, 0, 1});  // tints what follows green
  g.texture({1000, 40, 160, 160}, red, engine::ScaleMode::StretchToFill, nullptr);
  std::vector<uint8_t> px = Paint();
  EXPECT_GT(At(px, 150, 90)[0] + At(px, 100, 150)[0], 0) << "something of the bar is on screen";
  bool below = At(px, 95, 150)[0] > 200 || At(px, 105, 150)[0] > 200;
  EXPECT_TRUE(below) << "the bar turned to stand below its pivot";
  EXPECT_LT(At(px, 170, 90)[0], 50) << "and no longer lies where it was drawn";
  EXPECT_EQ(At(px, 270, 30)[0], 0);  // red times green is black
}

TEST_F(GuiPixels, LabelsButtonsAndRetainedWidgetsScaleFromTheReferenceCanvas) {
  t_.load(R"({"objects":[{"name":"Panel","components":[
      {"type":"Slider","fields":{"rect":[0,540,1920,108],"value":0.5,"color":[0,0,1,1]}},
      {"type":"Image","fields":{"rect":[1440,0,480,270],"color":[1,1,0,1]}}]}]})");
  engine::GuiRecorder& g = t_.world.gui();
  g.begin(kW, kH, {});
  engine::GUIStyle big;
  big.fontSize = 160;  // logical pixels: 40 device pixels here
  big.alignment = TextAnchor::MiddleCenter;
  g.label({0, 0, 640, 240}, "HUD", &big);
  std::vector<uint8_t> px = Paint();
  // Slider: reference y 540..648 is screen 90..108; half filled in blue.
  EXPECT_GT(At(px, 40, 99)[2], 200);
  EXPECT_LT(At(px, 280, 99)[2], 120);
  // Image without a sprite: a plain yellow panel at the top-right quarter.
  EXPECT_GT(At(px, 300, 10)[0], 200);
  EXPECT_GT(At(px, 300, 10)[1], 200);
  int lit = 0;
  for (int y = 10; y < 50; ++y)
    for (int x = 40; x < 120; ++x) lit += At(px, x, y)[0] > 150 && At(px, x, y)[2] > 150;
  EXPECT_GT(lit, 80) << "the label's glyphs, centred in its rectangle";
}

}  // namespace
}  // namespace engine::window
