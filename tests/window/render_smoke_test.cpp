// Renders into a hidden window under SDL's offscreen driver (Mesa, no X server needed) and reads the
// pixels back. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/platform/gl_window.h"
#include "engine/gfx/gpu_textures.h"
#include "engine/gui/painter/gui_context.h"
#include "engine/gui/painter/gui_gl.h"
#include "engine/gfx/program_cache.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/screenshot.h"
#include "engine/gfx/terrain_mesh.h"

namespace engine::window {
namespace {

constexpr int kW = 160, kH = 120;

class RenderSmoke : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions o = WindowOptions::Hidden(kW, kH);
    std::string err;
    if (!window_.Create(o, &err)) GTEST_SKIP() << "no GL context: " << err;
    ASSERT_TRUE(renderer_.Init(&err)) << err;
  }

  // A camera 5 m behind the origin looking along +Z, a red cube at the origin, no fog.
  DrawList CubeScene() {
    DrawList d;
    d.camera.view = Matrix4x4::LookAt({0, 0, -5}, {0, 0, 0}, {0, 1, 0});
    d.camera.projection = Matrix4x4::Perspective(60, static_cast<float>(kW) / kH, 0.1f, 5000);
    d.camera.position = {0, 0, -5};
    d.fog.mode = Fog::Mode::Off;
    d.sun.direction = {0.2f, -0.5f, 1.0f};  // light from behind the camera onto the front face
    d.sky.sunDisc = false;
    MeshInstance cube;
    cube.mesh = renderer_.LibraryMesh("cube");
    cube.tint = {1, 0.1f, 0.1f, 1};
    d.meshes.push_back(cube);
    return d;
  }

  const uint8_t* PixelAt(const std::vector<uint8_t>& px, int x, int y) { return &px[(y * kW + x) * 4]; }

  GlWindow window_;
  Renderer renderer_;
};

TEST_F(RenderSmoke, CubeInFrontOfTheSkyAndCulling) {
  DrawList d = CubeScene();
  MeshInstance behind = d.meshes[0];
  behind.model = Matrix4x4::Translate({0, 0, -50});  // behind the camera
  d.meshes.push_back(behind);
  renderer_.Render(d, kW, kH);
  std::vector<uint8_t> px = ReadPixelsTopDown(kW, kH);
  const uint8_t* centre = PixelAt(px, kW / 2, kH / 2);
  EXPECT_GT(centre[0], 120);
  EXPECT_LT(centre[1], 60);
  EXPECT_LT(centre[2], 60);
  const uint8_t* top = PixelAt(px, 2, 2);  // sky above the horizon: blue over red
  EXPECT_GT(top[2], top[0]);
  EXPECT_GT(top[2], 120);
  EXPECT_EQ(renderer_.Stats().meshesDrawn, 1);
  EXPECT_EQ(renderer_.Stats().meshesCulled, 1);
  EXPECT_EQ(renderer_.LibraryMesh("cube"), d.meshes[0].mesh) << "uploaded once";
  EXPECT_EQ(renderer_.LibraryMesh("no_such_mesh"), 0u);
}

// Meshes that share a program each keep their own place and tint, whether their uniforms were set
// for the one before (equal ones are given once) or not, and from one frame to the next.
TEST_F(RenderSmoke, MeshesSharingAProgramKeepTheirOwnTintsFromFrameToFrame) {
  const Color red{1, 0.1f, 0.1f, 1}, green{0.1f, 1, 0.1f, 1};
  for (bool swapped : {false, true}) {
    DrawList d = CubeScene();
    MeshInstance left = d.meshes[0], up = d.meshes[0], right = d.meshes[0];
    // Drawn near to far: the left twins, then one like them but higher, then the right twins.
    left.model = Matrix4x4::Translate({-1.5f, 0, 0});
    up.model = Matrix4x4::Translate({0, 1.5f, 0.5f});
    right.model = Matrix4x4::Translate({1.5f, 0, 1});
    left.tint = up.tint = swapped ? green : red;
    right.tint = swapped ? red : green;
    d.meshes = {right, left, up, right, left};  // twins: the second of each is given nothing new
    renderer_.Render(d, kW, kH);
    std::vector<uint8_t> px = ReadPixelsTopDown(kW, kH);
    const uint8_t* l = PixelAt(px, kW / 2 - 24, kH / 2);
    const uint8_t* r = PixelAt(px, kW / 2 + 24, kH / 2);
    SCOPED_TRACE(swapped ? "swapped" : "first");
    EXPECT_EQ(l[0] > l[1], !swapped) << "left";
    EXPECT_EQ(r[0] > r[1], swapped) << "right";
    EXPECT_GT(std::abs(l[0] - l[1]), 60);
    EXPECT_GT(std::abs(r[0] - r[1]), 60);
    const uint8_t* u = PixelAt(px, kW / 2, kH / 2 - 28);
    EXPECT_EQ(u[0] > u[1], !swapped) << "up: its own place, the left one's tint";
    EXPECT_GT(std::abs(u[0] - u[1]), 60);
    const uint8_t* between = PixelAt(px, kW / 2, kH / 2);
    EXPECT_GT(between[2], between[0]) << "sky between the cubes";
  }
}

// A half-transparent mesh lets half of what is behind it through, fogged or not (opaque meshes
// carry their fog where blended ones keep their alpha).
TEST_F(RenderSmoke, BlendedMeshShowsHalfOfWhatIsBehindIt) {
  for (const bool fog : {false, true}) {
    DrawList d = CubeScene();
    if (fog) {
      d.fog.mode = Fog::Mode::Linear;
      d.fog.start = 0;
      d.fog.end = 10;
      d.fog.color = {0.2f, 0.9f, 0.2f, 1};
    }
    auto centre = [&](float alpha, bool cube) {
      DrawList l = d;
      if (!cube) l.meshes.clear();
      if (cube) l.meshes[0].tint.a = alpha;
      renderer_.Render(l, kW, kH);
      const std::vector<uint8_t> px = ReadPixelsTopDown(kW, kH);
      const uint8_t* c = PixelAt(px, kW / 2, kH / 2);
      return std::array<int, 3>{c[0], c[1], c[2]};
    };
    const auto opaque = centre(1, true), sky = centre(1, false), half = centre(0.5f, true);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(half[i], (opaque[i] + sky[i]) / 2, 3) << "channel " << i << ", fog " << fog;
    EXPECT_GT(std::abs(opaque[0] - sky[0]) + std::abs(opaque[2] - sky[2]), 60) << "the cube stands out";
  }
}

TEST_F(RenderSmoke, SunDiscShowsInTheSkyOnlyWhereNothingCoversIt) {
  DrawList d = CubeScene();
  d.meshes.clear();
  d.sky.sunDisc = true;
  d.sun.direction = Vector3{0, -0.3f, 1}.normalized();  // the sun ahead and above: look straight at it
  const Vector3 toSun = d.sun.direction * -1.0f;
  d.camera.position = {0, 0, 0};
  d.camera.view = Matrix4x4::LookAt({0, 0, 0}, toSun, {0, 1, 0});
  renderer_.Render(d, kW, kH);
  std::vector<uint8_t> px = ReadPixelsTopDown(kW, kH);
  const uint8_t* sun = PixelAt(px, kW / 2, kH / 2);
  EXPECT_GT(sun[0] + sun[1] + sun[2], 3 * 245) << "the disc is white-hot";
  const uint8_t* away = PixelAt(px, 4, kH / 2);  // 40 degrees off: the sky's own colour
  EXPECT_LT(away[0] + away[1] + away[2], 3 * 235);
  EXPECT_GT(away[2], away[0]);

  // A big cube far off in front of the sun (farther than anything the sky is drawn at): neither
  // the sky nor the disc shows through it.
  MeshInstance cube;
  cube.mesh = renderer_.LibraryMesh("cube");
  cube.model = Matrix4x4::Translate(toSun * 2000.0f) * Matrix4x4::Scale({300, 300, 300});
  cube.tint = {1, 0.1f, 0.1f, 1};
  d.meshes.push_back(cube);
  renderer_.Render(d, kW, kH);
  px = ReadPixelsTopDown(kW, kH);
  sun = PixelAt(px, kW / 2, kH / 2);
  EXPECT_GT(sun[0], 2 * sun[2]);
  EXPECT_LT(sun[1], 100);
}

TEST_F(RenderSmoke, MeshesPastSixteenBitIndicesDrawTheirHighVertices) {
  // 70000 vertices, all but the last three piled out of sight; the one triangle uses those three.
  MeshData m;
  m.positions.assign(70000, Vector3{0, 0, -100});
  m.positions[69997] = {-2, -2, 0};
  m.positions[69998] = {0, 2, 0};
  m.positions[69999] = {2, -2, 0};
  m.normals.assign(m.positions.size(), Vector3{0, 0, -1});
  m.colors.assign(m.positions.size(), Color{1, 0.1f, 0.1f, 1});
  m.indices = {69997, 69998, 69999};
  DrawList d = CubeScene();
  d.meshes[0].mesh = renderer_.Upload(m);
  d.camera.projection = Matrix4x4::Perspective(60, static_cast<float>(kW) / kH, 1, 5000);  // the pile is behind
  renderer_.Render(d, kW, kH);
  std::vector<uint8_t> px = ReadPixelsTopDown(kW, kH);
  const uint8_t* centre = PixelAt(px, kW / 2, kH / 2);
  EXPECT_GT(centre[0], 120);
  EXPECT_LT(centre[2], 60);
}

TEST_F(RenderSmoke, StarsSpeckleTheSkyOnlyWhenTheSkyHasThem) {
  // The sky straight up, where stars show and the gradient is even.
  DrawList d = CubeScene();
  d.meshes.clear();
  d.camera.view = Matrix4x4::LookAt({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
  d.camera.position = {0, 0, 0};
  d.sky.top = d.sky.horizon = {0.02f, 0.02f, 0.05f, 1};
  d.sun.intensity = 0;  // no glow around the sun
  auto brightPixels = [&](float stars) {
    d.sky.stars = stars;
    renderer_.Render(d, kW, kH);
    const std::vector<uint8_t> px = ReadPixelsTopDown(kW, kH);
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 4) n += px[i] + px[i + 1] + px[i + 2] > 3 * 100;
    return n;
  };
  EXPECT_EQ(brightPixels(0), 0);
  EXPECT_GT(brightPixels(1), 0) << "stars drawn (their program is built when first needed)";
  EXPECT_EQ(brightPixels(0), 0) << "and gone again";
}

TEST_F(RenderSmoke, PointLightsLightOnlyTheMeshesTheyReach) {
  // Two cubes side by side, the sun behind them (their faces get only ambient light); a green
  // light in front of the left one, whose range stops well short of the right one.
  DrawList d = CubeScene();
  d.sun.direction = {0, 0, -1};
  d.meshes[0].tint = {1, 1, 1, 1};
  d.meshes[0].model = Matrix4x4::Translate({-1.5f, 0, 0});
  MeshInstance right = d.meshes[0];
  right.model = Matrix4x4::Translate({1.5f, 0, 0});
  d.meshes.push_back(right);
  renderer_.Render(d, kW, kH);
  std::vector<uint8_t> unlit = ReadPixelsTopDown(kW, kH);
  d.lights.push_back({{-1.5f, 0, -1.5f}, {0, 1, 0, 1}, 2.0f, 2.5f});
  renderer_.Render(d, kW, kH);
  std::vector<uint8_t> lit = ReadPixelsTopDown(kW, kH);
  const int leftX = kW / 2 - kW / 5, rightX = kW / 2 + kW / 5;
  EXPECT_GT(PixelAt(lit, leftX, kH / 2)[1], PixelAt(unlit, leftX, kH / 2)[1] + 60) << "the light reaches the left cube";
  for (int c = 0; c < 3; ++c)
    EXPECT_EQ(PixelAt(lit, rightX, kH / 2)[c], PixelAt(unlit, rightX, kH / 2)[c]) << "channel " << c;
}

TEST_F(RenderSmoke, PointLightsOnTerrainLightOnlyWhereTheyReach) {
  // A flat faceted patch 80 m wide seen from above; the light's range is a few metres, far less
  // than the patch's bounding sphere.
  HeightField flat = SampleHeightField([](float, float) { return 0.0f; }, {-40, 0, -40}, 80, 80, 9, 9);
  DrawList d = CubeScene();
  d.meshes[0].mesh = renderer_.Upload(BuildTerrainMesh(flat));
  d.meshes[0].tint = {1, 1, 1, 1};
  d.camera.view = Matrix4x4::LookAt({0, 30, -30}, {0, 0, 0}, {0, 1, 0});
  d.camera.position = {0, 30, -30};
  d.sun.direction = {0.3f, -1, 0.2f};
  d.sun.intensity = 0.3f;
  renderer_.Render(d, kW, kH);
  const std::vector<uint8_t> unlit = ReadPixelsTopDown(kW, kH);
  d.lights.push_back({{0, 8, 0}, {0, 0, 1, 1}, 3.0f, 6.0f});  // its range ends 2 m above the ground
  renderer_.Render(d, kW, kH);
  EXPECT_EQ(ReadPixelsTopDown(kW, kH), unlit) << "a light that does not reach the surface changes nothing";
  d.lights[0].position = {0, 1, 0};
  d.lights[0].range = 10;
  renderer_.Render(d, kW, kH);
  const std::vector<uint8_t> lit = ReadPixelsTopDown(kW, kH);
  EXPECT_GT(PixelAt(lit, kW / 2, kH / 2)[2], PixelAt(unlit, kW / 2, kH / 2)[2] + 60) << "under the light";
  for (int c = 0; c < 3; ++c)  // the far corner of the patch, 40 m from the light
    EXPECT_NEAR(PixelAt(lit, 2, kH - 3)[c], PixelAt(unlit, 2, kH - 3)[c], 1) << "channel " << c;
}

TEST_F(RenderSmoke, FogHidesFarMeshesAndAdditiveParticlesBrighten) {
  DrawList d = CubeScene();
  d.meshes[0].model = Matrix4x4::Translate({0, 0, 3000}) * Matrix4x4::Scale({1200, 1200, 1200});
  d.fog = {Fog::Mode::Linear, {0.9f, 0.2f, 0.9f, 1}, 100, 1000, 0};
  renderer_.Render(d, kW, kH);
  std::vector<uint8_t> px = ReadPixelsTopDown(kW, kH);
  const uint8_t* c = PixelAt(px, kW / 2, kH / 2);
  EXPECT_NEAR(c[0], 230, 8);
  EXPECT_NEAR(c[1], 51, 8);
  EXPECT_NEAR(c[2], 230, 8);

  DrawList p = CubeScene();
  p.meshes.clear();
  p.camera.clearWithSky = false;
  p.camera.clearColor = {0, 0, 0, 1};
  ParticleBatch glow;
  glow.particles.push_back({{0, 0, 0}, 2.0f, 0, {1, 0.8f, 0.2f, 1}});
  p.particles.push_back(glow);
  Ribbon beam;
  beam.points = {{{-3, 1, 0}, 0.4f, {0, 1, 0, 1}}, {{3, 1, 0}, 0.4f, {0, 1, 0, 1}}};
  beam.blend = Blend::Alpha;
  p.lines.push_back(beam);
  renderer_.Render(p, kW, kH);
  px = ReadPixelsTopDown(kW, kH);
  EXPECT_GT(PixelAt(px, kW / 2, kH / 2)[0], 200) << "the particle's centre";
  EXPECT_EQ(PixelAt(px, 2, 2)[0], 0) << "clear colour outside";
  int beamY = kH / 2 - static_cast<int>(1.0f / (5 * 0.57735f) * kH / 2);  // 1 m up at 5 m, 60 deg fov
  EXPECT_GT(PixelAt(px, kW / 4, beamY)[1], 100) << "the line ribbon";
  EXPECT_EQ(renderer_.Stats().fxQuads, 2);
}

TEST_F(RenderSmoke, ScreenshotIsAPng) {
  renderer_.Render(CubeScene(), kW, kH);
  std::string path = (std::filesystem::temp_directory_path() / "corvane_window_smoke.png").string();
  std::string err;
  ASSERT_TRUE(SaveScreenshot(path, kW, kH, &err)) << err;
  std::ifstream f(path, std::ios::binary);
  char magic[8] = {};
  f.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  std::filesystem::remove(path);
  EXPECT_FALSE(SaveScreenshot("/nonexistent-dir/x.png", kW, kH, &err));
  EXPECT_FALSE(err.empty());
}

TEST_F(RenderSmoke, ImGuiDrawsTextAndTexturesWithDejaVu) {
  GuiContext gui;
  std::string err, warning;
  ASSERT_TRUE(gui.Init(window_.Sdl(), window_.Context(), &err, &warning)) << err;
  EXPECT_TRUE(gui.HasDejaVu()) << warning;
  TextureCache textures;
  GpuTexture white = textures.Get("white");
  ASSERT_NE(white.id, 0u);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  gui.BeginFrame();
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  dl->AddText(gui.FontFor(40), 40, {4, 4}, IM_COL32(255, 255, 255, 255), "WWW");
  dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(white.id)), {100, 80}, {150, 110}, {0, 0}, {1, 1},
               IM_COL32(0, 255, 0, 255));
  gui.EndFrame();
  std::vector<uint8_t> px = ReadPixelsTopDown(kW, kH);
  int lit = 0;
  for (int y = 4; y < 44; ++y)
    for (int x = 4; x < 90; ++x) lit += PixelAt(px, x, y)[0] > 128;
  EXPECT_GT(lit, 100) << "glyphs were drawn";
  EXPECT_GT(PixelAt(px, 125, 95)[1], 200) << "the texture, tinted green";
  EXPECT_EQ(PixelAt(px, 125, 95)[0], 0);

  // Tinted text over grey: glyphs take the tint, and the rest of each glyph's quad stays clear.
  glClearColor(0.5f, 0.5f, 0.5f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  gui.BeginFrame();
  ImGui::GetForegroundDrawList()->AddText(gui.FontFor(40), 40, {4, 4}, IM_COL32(0, 255, 0, 255), "WWW");
  gui.EndFrame();
  px = ReadPixelsTopDown(kW, kH);
  int green = 0, dark = 0;
  for (int y = 4; y < 44; ++y)
    for (int x = 4; x < 90; ++x) {
      const uint8_t* p = PixelAt(px, x, y);
      green += p[1] > 200 && p[0] < 60;
      dark += p[1] < 120;
    }
  EXPECT_GT(green, 50) << "glyphs in the tint";
  EXPECT_EQ(dark, 0) << "no part of a glyph's quad darkens the background";
  textures.Shutdown();
  gui.Shutdown();
}

TEST_F(RenderSmoke, ATextureCacheMadeAgainStillGetsPicturesTheFirstLetGo) {
  // The first cache lets go of the decoded pixels once uploaded; a second one (a new context on a
  // phone) must still find the picture, decoded again.
  TextureCache first;
  const GpuTexture a = first.Get("crosshair");
  ASSERT_NE(a.id, 0u);
  first.Shutdown();
  TextureCache second;
  const GpuTexture b = second.Get("crosshair");
  ASSERT_NE(b.id, 0u);
  EXPECT_EQ(b.width, a.width);
  EXPECT_EQ(b.height, a.height);
  second.Shutdown();
}

TEST_F(RenderSmoke, ImGuiSolidFillsSkipTheTextureAndKeepTheDrawingOrder) {
  GuiContext gui;
  std::string err;
  ASSERT_TRUE(gui.Init(window_.Sdl(), window_.Context(), &err)) << err;
  glClearColor(0.5f, 0.5f, 0.5f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  gui.BeginFrame();
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  dl->AddRectFilled({0, 0}, {kW, kH}, IM_COL32(255, 0, 0, 128));  // translucent, over everything
  dl->AddText(gui.FontFor(40), 40, {4, 4}, IM_COL32(255, 255, 255, 255), "WWW");
  dl->AddRectFilled({40, 0}, {kW, kH}, IM_COL32(0, 0, 255, 255));  // opaque, over the text's right part
  gui.EndFrame();

  // Three runs in order: fill, glyphs, fill; together every index of the command.
  const ImDrawData* data = ImGui::GetDrawData();
  ASSERT_EQ(data->CmdListsCount, 1);
  const ImDrawList& list = *data->CmdLists[0];
  ASSERT_EQ(list.CmdBuffer.Size, 1);
  std::vector<GuiRun> runs;
  SplitGuiRuns(list, list.CmdBuffer[0], ImGui::GetIO().Fonts->TexID, ImGui::GetIO().Fonts->TexUvWhitePixel, runs);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_TRUE(runs[0].solid);
  EXPECT_FALSE(runs[1].solid);
  EXPECT_TRUE(runs[2].solid);
  EXPECT_EQ(runs[0].firstIndex, 0u);
  for (size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i].firstIndex, runs[i - 1].firstIndex + runs[i - 1].count);
  EXPECT_EQ(runs.back().firstIndex + runs.back().count, list.CmdBuffer[0].ElemCount);

  std::vector<uint8_t> px = ReadPixelsTopDown(kW, kH);
  const uint8_t* under = PixelAt(px, 10, 100);  // half red over grey
  EXPECT_NEAR(under[0], 192, 2);
  EXPECT_NEAR(under[1], 64, 2);
  EXPECT_NEAR(under[2], 64, 2);
  int white = 0;
  for (int y = 4; y < 44; ++y)
    for (int x = 4; x < 40; ++x) white += PixelAt(px, x, y)[1] > 200;
  EXPECT_GT(white, 20) << "glyphs over the first fill";
  const uint8_t* over = PixelAt(px, 60, 20);  // where the text also was
  EXPECT_EQ(over[0], 0);
  EXPECT_EQ(over[1], 0);
  EXPECT_EQ(over[2], 255);
  gui.Shutdown();
}

// A menu-like screen: a translucent backdrop, buttons with labels, an icon, a panel that overlaps
// text drawn before it, and text clipped to a rectangle. Drawn as one batched frame it gives the
// same pixels as drawing each element in its own frame, one over the other (the lists' order), in
// a handful of draws where element by element took one draw per state change.
TEST_F(RenderSmoke, GuiBatchesDrawWhatTheListsOrderDraws) {
  GuiContext gui;
  TextureCache textures;
  std::string err;
  ASSERT_TRUE(gui.Init(window_.Sdl(), window_.Context(), &err)) << err;
  const GpuTexture icon = textures.Get("crosshair");
  using Element = std::function<void(ImDrawList*)>;
  ImFont* font = gui.FontFor(14);
  std::vector<Element> elements;
  elements.push_back([](ImDrawList* d) { d->AddRectFilled({0, 0}, {kW, kH}, IM_COL32(20, 30, 60, 140)); });
  for (int i = 0; i < 4; ++i) {
    const float y = 4.0f + static_cast<float>(i) * 26;
    elements.push_back([y](ImDrawList* d) { d->AddRectFilled({10, y}, {90, y + 22}, IM_COL32(40, 140, 170, 230), 6); });
    elements.push_back([y](ImDrawList* d) { d->AddRect({10, y}, {90, y + 22}, IM_COL32(0, 0, 0, 90), 6, 0, 2); });
    elements.push_back([y, font](ImDrawList* d) {
      d->AddText(font, 14, {16, y + 4}, IM_COL32(0, 0, 0, 140), "PLAY W");
    });
    elements.push_back([y, font](ImDrawList* d) {
      d->AddText(font, 14, {15, y + 3}, IM_COL32(255, 255, 255, 255), "PLAY W");
    });
  }
  if (icon.id)
    elements.push_back([&icon](ImDrawList* d) {
      d->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(icon.id)), {100, 10}, {150, 60}, {0, 0}, {1, 1},
                  IM_COL32(255, 120, 0, 200));
    });
  elements.push_back([](ImDrawList* d) { d->AddRectFilled({60, 20}, {130, 70}, IM_COL32(200, 30, 30, 120), 4); });
  elements.push_back([font](ImDrawList* d) {
    d->PushClipRect({100, 80}, {140, 100});
    d->AddText(font, 14, {95, 82}, IM_COL32(255, 230, 80, 255), "CLIPPED TEXT");
    d->PopClipRect();
  });
  auto frame = [&](const std::vector<Element>& draw) {
    gui.BeginFrame();
    for (const Element& e : draw) e(ImGui::GetForegroundDrawList());
    gui.EndFrame();
    return gui.DrawCalls();
  };

  glClearColor(0.5f, 0.6f, 0.4f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const int batchedDraws = frame(elements);
  const std::vector<uint8_t> batched = ReadPixelsTopDown(kW, kH);
  glClear(GL_COLOR_BUFFER_BIT);
  int oneByOneDraws = 0;
  for (const Element& e : elements) oneByOneDraws += frame({e});
  const std::vector<uint8_t> inOrder = ReadPixelsTopDown(kW, kH);

  int differ = 0;
  for (size_t i = 0; i < batched.size(); ++i) differ += batched[i] != inOrder[i];
  EXPECT_EQ(differ, 0) << "batching changed the picture";
  EXPECT_LE(batchedDraws, 5) << "backdrop and buttons, labels, icon, the panel over the labels, clipped text";
  EXPECT_GT(oneByOneDraws, 2 * batchedDraws);
  textures.Shutdown();
  gui.Shutdown();
}

// A rounded box drawn as one shaded quad looks like ImGui's fill and outline: the same pixels
// within rounding along the straight edges and inside, and near them where the corners' polygons
// only approximate the arcs; in the drawing order; still drawn once the frame's table is full.
TEST_F(RenderSmoke, RoundBoxesDrawWhatImGuisShapesDraw) {
  GuiContext gui;
  std::string err;
  ASSERT_TRUE(gui.Init(window_.Sdl(), window_.Context(), &err)) << err;
  struct Case {
    const char* what;
    ImVec2 a, b;
    float rounding;
    ImU32 fill, line;
    float thickness;
  };
  const Case cases[] = {
      {"an opaque button with a dark outline", {10, 10}, {150, 60}, 10.56f, IM_COL32(214, 137, 30, 255),
       IM_COL32(0, 0, 0, 90), 1.76f},
      {"fractional edges, a light outline", {20.4f, 30.7f}, {133.3f, 97.6f}, 6, IM_COL32(28, 33, 43, 200),
       IM_COL32(255, 255, 255, 71), 1.5f},
      {"a translucent box without an outline", {5, 5}, {120, 110}, 4, IM_COL32(13, 15, 20, 140), 0, 0},
      {"an outline alone, two pixels wide", {30, 20}, {140, 50}, 8, 0, IM_COL32(255, 255, 255, 70), 2},
      {"rounding larger than the box allows", {60, 40}, {75, 52}, 12, IM_COL32(80, 200, 90, 255),
       IM_COL32(0, 0, 0, 90), 1},
  };
  const auto draw = [&](const Case& c, bool asBox) {
    glClearColor(0.35f, 0.55f, 0.8f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    gui.BeginFrame();
    ImDrawList& dl = *ImGui::GetForegroundDrawList();
    if (asBox) {
      gui.RoundBox(dl, c.a, c.b, c.fill, c.rounding, c.line, c.thickness);
    } else {
      dl.AddRectFilled(c.a, c.b, c.fill, c.rounding);
      if (c.thickness > 0) dl.AddRect(c.a, c.b, c.line, c.rounding, 0, c.thickness);
    }
    gui.EndFrame();
    return ReadPixelsTopDown(kW, kH);
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> shapes = draw(c, false), box = draw(c, true);
    const float corner = c.rounding + c.thickness + 2;
    int worst = 0, worstAway = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        int d = 0;
        for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(PixelAt(shapes, x, y)[k] - PixelAt(box, x, y)[k]));
        const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
        const bool nearCorner = (fx < c.a.x + corner || fx > c.b.x - corner) && (fy < c.a.y + corner || fy > c.b.y - corner);
        (nearCorner ? worst : worstAway) = std::max(nearCorner ? worst : worstAway, d);
      }
    EXPECT_LE(worstAway, 3) << c.what << ": edges and inside";
    EXPECT_LE(worst, 48) << c.what << ": at the corners";
  }

  // Kept in order with what overlaps it, and more boxes than the table holds all show.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  gui.BeginFrame();
  ImDrawList& dl = *ImGui::GetForegroundDrawList();
  dl.AddRectFilled({0, 0}, {kW, 20}, IM_COL32(255, 0, 0, 255));
  gui.RoundBox(dl, {10, 2}, {60, 18}, IM_COL32(0, 255, 0, 255), 4);
  dl.AddRectFilled({30, 0}, {kW, 20}, IM_COL32(0, 0, 255, 255));
  for (int i = 0; i < GuiBoxes::kMaxBoxes + 8; ++i) {
    const float x = static_cast<float>(i % 18) * 8 + 4, y = static_cast<float>(i / 18) * 20 + 30;
    gui.RoundBox(dl, {x, y}, {x + 7, y + 16}, IM_COL32(255, 255, 255, 255), 2, IM_COL32(0, 0, 0, 90), 1);
  }
  gui.EndFrame();
  const std::vector<uint8_t> px = ReadPixelsTopDown(kW, kH);
  EXPECT_EQ(PixelAt(px, 20, 10)[1], 255) << "the box over the first fill";
  EXPECT_EQ(PixelAt(px, 40, 10)[2], 255) << "the fill drawn after the box covers it";
  int shown = 0;
  for (int i = 0; i < GuiBoxes::kMaxBoxes + 8; ++i)
    shown += PixelAt(px, (i % 18) * 8 + 7, (i / 18) * 20 + 38)[0] > 200;
  EXPECT_EQ(shown, GuiBoxes::kMaxBoxes + 8);
  gui.Shutdown();
}

// The plan never moves a triangle past one drawn before it that it overlaps, whatever the states.
TEST(GuiBatchPlan, OverlappingPiecesKeepTheirOrderAndApartOnesMerge) {
  ImGuiContext* ctx = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no settings file left in the working folder
  io.DisplaySize = {400, 300};
  unsigned char* px = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsAlpha8(&px, &w, &h);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(intptr_t{1}));
  const ImTextureID other = reinterpret_cast<ImTextureID>(intptr_t{2});
  ImGui::NewFrame();
  ImDrawList* d = ImGui::GetForegroundDrawList();
  // Ten buttons apart from each other (fill, label), then a fill over the third label and an image
  // over the fifth button.
  for (int i = 0; i < 10; ++i) {
    const float y = static_cast<float>(i) * 30;
    d->AddRectFilled({0, y}, {100, y + 25}, IM_COL32(0, 0, 255, 200));
    d->AddText({5, y + 5}, IM_COL32(255, 255, 255, 255), "label");
  }
  d->AddRectFilled({0, 60}, {50, 90}, IM_COL32(255, 0, 0, 128));
  d->AddImage(other, {10, 120}, {40, 150});
  ImGui::Render();
  GuiPlan plan;
  PlanGuiBatches(*ImGui::GetDrawData(), io.Fonts->TexID, io.Fonts->TexUvWhitePixel, plan);

  // Where each piece went in the drawing order.
  std::vector<size_t> position(plan.pieces.size());
  for (size_t k = 0; k < plan.order.size(); ++k) position[static_cast<size_t>(plan.order[k])] = k;
  for (size_t i = 0; i < plan.pieces.size(); ++i)
    for (size_t j = i + 1; j < plan.pieces.size(); ++j) {
      const ImVec4 &a = plan.pieces[i].box, &b = plan.pieces[j].box;
      if (a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w) {
        EXPECT_LT(position[i], position[j]) << "piece " << i << " overlaps the later piece " << j;
      }
    }
  unsigned indices = 0;
  for (const GuiBatch& b : plan.batches) indices += b.count;
  EXPECT_EQ(indices, static_cast<unsigned>(ImGui::GetDrawData()->TotalIdxCount)) << "every triangle drawn once";
  // Fills; labels; the red fill over a label; the image: four draws for what took 22 in order.
  EXPECT_EQ(plan.batches.size(), 4u);
  ImGui::DestroyContext(ctx);
}

// A program kept by one run is loaded by the next instead of compiled, and draws exactly what the
// compiled one drew. A kept file that is cut short, holds a binary the driver refuses, or was kept
// for other sources is passed over: the program compiles and the file is written anew.
TEST_F(RenderSmoke, KeptProgramsLoadInsteadOfCompilingAndDrawTheSame) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "corvane-kept-programs";
  fs::remove_all(dir);
  struct Reset {
    fs::path dir;
    ~Reset() { fs::remove_all(dir); }
  } reset{dir};
  if (!program_cache::Available(dir.string())) GTEST_SKIP() << "the driver offers no program binaries";

  const char* vertex = "layout(location = 0) in vec2 a_pos;\nvoid main() { gl_Position = vec4(a_pos, 0.0, 1.0); }\n";
  const char* fragment = "out vec4 o_color;\nvoid main() { o_color = vec4(0.25, 0.5, 0.75, 1.0); }\n";
  auto build = [&](bool expectCached) {
    GlProgram p;
    std::string err;
    ASSERT_TRUE(p.Build(vertex, fragment, &err, dir.string())) << err;
    EXPECT_NE(p.Id(), 0u);
    EXPECT_EQ(p.FromCache(), expectCached);
  };
  build(false);
  std::vector<fs::path> files(fs::directory_iterator(dir), fs::directory_iterator{});
  ASSERT_EQ(files.size(), 1u);
  build(true);

  const fs::path file = files[0];
  const auto size = fs::file_size(file);
  auto damage = [&](const char* how) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    if (std::string(how) == "cut short") {
      f.close();
      fs::resize_file(file, size / 2);
    } else if (std::string(how) == "refused binary") {
      f.seekp(-64, std::ios::end);  // the binary is the file's tail
      f.write(std::string(64, '\x5a').data(), 64);
    } else {  // kept for other sources: one byte of the stored key differs
      f.seekp(24);
      f.put('#');
    }
  };
  for (const char* how : {"cut short", "refused binary", "other sources"}) {
    SCOPED_TRACE(how);
    damage(how);
    build(false);
    build(true);
  }

  // The first renderer compiles and keeps every program, the second loads them all.
  auto draw = [&](Renderer& r) {
    std::string err;
    EXPECT_TRUE(r.Init(&err, dir.string())) << err;
    DrawList d = CubeScene();
    d.meshes[0].mesh = r.LibraryMesh("cube");
    r.Render(d, kW, kH);
    return ReadPixelsTopDown(kW, kH);
  };
  fs::remove_all(dir);
  Renderer stored, loaded;
  const std::vector<uint8_t> compiled = draw(stored);
  EXPECT_GE(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 5);
  EXPECT_EQ(draw(loaded), compiled);
}

TEST_F(RenderSmoke, ProgramsStillCompileAfterTheCompilerIsLetGo) {
  // The fixture's renderer compiled its programs; let go of the compiler twice (the second has
  // nothing to let go of) and compile again: the new program draws as any other.
  ReleaseShaderCompiler();
  ReleaseShaderCompiler();
  GlProgram p;
  std::string err;
  ASSERT_TRUE(p.Build("void main() { gl_Position = vec4(vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0), 0.0, 1.0); }\n",
                      "out vec4 o_color;\nvoid main() { o_color = vec4(0.0, 1.0, 0.0, 1.0); }\n", &err))
      << err;
  ReleaseShaderCompiler();
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glViewport(0, 0, kW, kH);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glUseProgram(p.Id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  const std::vector<uint8_t> px = ReadPixelsTopDown(kW, kH);
  glDeleteVertexArrays(1, &vao);
  EXPECT_EQ(PixelAt(px, kW / 2, kH / 2)[1], 255);
  EXPECT_EQ(PixelAt(px, kW / 2, kH / 2)[0], 0);
  // And the renderer's own programs built on first use (point lights) still light what they reach.
  DrawList d = CubeScene();
  d.sun.direction = {0, 0, -1};
  d.meshes[0].tint = {1, 1, 1, 1};
  renderer_.Render(d, kW, kH);
  const uint8_t unlit = PixelAt(ReadPixelsTopDown(kW, kH), kW / 2, kH / 2)[1];
  d.lights.push_back({{0, 0, -1.5f}, {0, 1, 0, 1}, 2.0f, 2.5f});
  renderer_.Render(d, kW, kH);
  EXPECT_GT(PixelAt(ReadPixelsTopDown(kW, kH), kW / 2, kH / 2)[1], unlit + 60) << "the light reaches the cube";
}

TEST(RenderSmokeEs, ShadersBuildUnderGles3) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  GlWindow w;
  WindowOptions o;
  o.width = 64;
  o.height = 64;
  o.hidden = true;
  o.gles = true;
  o.vsync = false;
  std::string err;
  if (!w.Create(o, &err)) GTEST_SKIP() << "no GLES context: " << err;
  Renderer r;
  ASSERT_TRUE(r.Init(&err)) << "the shaders must stay GLSL ES 3.00: " << err;
  // The programs built on first use: point lights on a smooth and on a faceted mesh, stars.
  DrawList d;
  d.camera.view = Matrix4x4::LookAt({0, 3, -5}, {0, 0, 0}, {0, 1, 0});
  d.camera.projection = Matrix4x4::Perspective(60, 1, 0.1f, 5000);
  d.camera.position = {0, 3, -5};
  d.sky.stars = 1;
  const HeightField flat = SampleHeightField([](float, float) { return 0.0f; }, {-5, -1, -5}, 10, 10, 3, 3);
  d.meshes.push_back({r.LibraryMesh("cube"), Matrix4x4{}, {1, 1, 1, 1}, 0});
  d.meshes.push_back({r.Upload(BuildTerrainMesh(flat)), Matrix4x4{}, {1, 1, 1, 1}, 0});
  d.lights.push_back({{0, 0, -1}, {1, 1, 1, 1}, 1.0f, 4.0f});
  testing::internal::CaptureStderr();
  r.Render(d, 64, 64);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  GuiContext gui;
  ASSERT_TRUE(gui.Init(w.Sdl(), w.Context(), &err)) << "the GUI's shaders too: " << err;
  gui.Shutdown();
}

}  // namespace
}  // namespace engine::window
