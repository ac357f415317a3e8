// The engine's scene turned into a draw list and pixels (offscreen GL; skipped without a context),
// and the promise that drawing does not change the simulation.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/World.h"
#include "engine/platform/gl_window.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/scene_draw.h"
#include "engine/gfx/screenshot.h"
#include "engine/visual/Camera.h"
#include "engine/visual/Light.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/TrailRenderer.h"
#include "support/RenderStep.h"
#include "support/TestWorld.h"

namespace engine::window {
namespace {

constexpr int kW = 200, kH = 120;

// A camera 10 m behind the origin looking along +Z; a red cube ahead; effects around it.
const char* kScene = R"({"objects":[
  {"name":"Cam","tag":"MainCamera","transform":{"position":[0,0,-10]},
   "components":[{"type":"Camera","fields":{"fieldOfView":60}}]},
  {"name":"Side","transform":{"position":[0,50,0],"euler":[90,0,0]},
   "components":[{"type":"Camera","fields":{"enabled":false,"depth":5}}]},
  {"name":"Box","components":[{"type":"MeshRenderer","fields":{"mesh":"cube","color":[1,0,0,1]}}]},
  {"name":"Hidden","active":false,"components":[{"type":"MeshRenderer","fields":{"mesh":"tank"}}]},
  {"name":"Off","components":[{"type":"MeshRenderer","fields":{"mesh":"tank","enabled":false}}]},
  {"name":"Lamp","transform":{"position":[0,2,-2]},"components":[{"type":"Light","fields":{"type":1,"range":20}}]},
  {"name":"Beam","components":[{"type":"LineRenderer","fields":{"positions":[[-3,1,0],[3,1,0]]}}]},
  {"name":"Smoke","components":[{"type":"ParticleSystem","fields":{"loop":true,"emissionRate":120,"burst":10}}]},
  {"name":"Streak","components":[{"type":"TrailRenderer","fields":{"time":0.5}}]}
]})";

class SceneDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions o = WindowOptions::Hidden(kW, kH);
    std::string err;
    if (!window_.Create(o, &err)) GTEST_SKIP() << "no GL context: " << err;
    ASSERT_TRUE(renderer_.Init(&err)) << err;
    t_.load(kScene);
  }
  // Frames with the window's render step, as the window loop runs them.
  void Frames(int n) {
    testing_support::RenderStep render(t_.world, [&] {
      camera_ = drawer_.Build(t_.world, kW, kH, list_);
      if (camera_) renderer_.Render(list_, kW, kH);
    });
    t_.frames(n);
  }

  GlWindow window_;
  Renderer renderer_;
  testing_support::TestWorld t_{kW, kH};
  SceneDrawer drawer_{renderer_};
  DrawList list_;
  engine::Camera* camera_ = nullptr;
};

TEST_F(SceneDraw, EnabledRenderersLightsLinesParticlesAndTrails) {
  Frames(1);
  ASSERT_NE(camera_, nullptr);
  EXPECT_EQ(&camera_->gameObject(), t_.find("Cam")) << "the disabled camera does not draw";
  EXPECT_NEAR(list_.camera.position.z, -10, 1e-4f);
  ASSERT_EQ(list_.meshes.size(), 1u) << "inactive objects and disabled renderers are skipped";
  EXPECT_FLOAT_EQ(list_.meshes[0].tint.g, 0);
  ASSERT_EQ(list_.lights.size(), 1u);
  EXPECT_FLOAT_EQ(list_.lights[0].range, 20);
  ASSERT_EQ(list_.lines.size(), 1u);
  EXPECT_EQ(list_.lines[0].points.size(), 2u);
  EXPECT_GT(drawer_.ParticleCount(), 5u) << "the burst of the system playing on awake";

  // Move the trail's object: a ribbon grows behind it, and a negative time empties it.
  engine::GameObject* streak = t_.find("Streak");
  for (int i = 0; i < 10; ++i) {
    streak->transform().setPosition({static_cast<float>(i), 0, 5});
    Frames(1);
  }
  ASSERT_EQ(list_.trails.size(), 1u);
  EXPECT_GE(list_.trails[0].points.size(), 9u);
  streak->GetComponent<engine::TrailRenderer>()->time = -0.5f;
  Frames(1);
  EXPECT_TRUE(list_.trails.empty());
  EXPECT_TRUE(streak->GetComponent<engine::TrailRenderer>()->points.empty());

  std::vector<uint8_t> px = ReadPixelsTopDown(kW, kH);
  const uint8_t* centre = &px[((kH / 2 + 2) * kW + kW / 2) * 4];  // the cube, below the beam
  EXPECT_GT(centre[0], 120);
  EXPECT_LT(centre[1], 90);
}

TEST_F(SceneDraw, TheHighestEnabledCameraDrawsAndNoCameraMeansNoList) {
  t_.find("Side")->GetComponent<engine::Camera>()->setEnabled(true);
  Frames(1);
  ASSERT_NE(camera_, nullptr);
  EXPECT_EQ(&camera_->gameObject(), t_.find("Side"));
  EXPECT_NEAR(list_.camera.position.y, 50, 1e-4f);
  t_.find("Side")->SetActive(false);
  t_.find("Cam")->SetActive(false);
  Frames(1);
  EXPECT_EQ(camera_, nullptr);
}

TEST_F(SceneDraw, TheSkyLeftOutUnderTheTerrainChangesNoPixel) {
  for (engine::GameObject* g : t_.world.objects()) g->SetActive(false);
  t_.load(R"({"settings":{"sky":"sky_day"},"objects":[
    {"name":"Cam","tag":"MainCamera","components":[{"type":"Camera","fields":{"fieldOfView":70}}]},
    {"name":"Hills","transform":{"position":[-1000,-30,-1000]},"components":[{"type":"Terrain",
     "fields":{"size":[2000,260,2000],"resolution":33,"seed":5,"roughness":0.6}}]}]})");
  engine::GameObject* cam = nullptr;  // the new one
  for (engine::GameObject* g : t_.world.objects())
    if (g->name == "Cam") cam = g;
  ASSERT_NE(cam, nullptr);
  struct Pose {
    engine::Vector3 position, euler;
    float far;
    bool covers;  // some of the sky is left out
  };
  const Pose poses[] = {
      {{0, 300, 0}, {8, 0, 0}, 5000, true},         // the horizon ahead, level
      {{120, 250, -300}, {25, 40, 20}, 5000, true},  // looking down, banked
      {{0, 300, 0}, {-20, 200, -35}, 900, true},     // the view ends before the terrain's edge
      {{0, 2000, 0}, {60, 0, 0}, 5000, true},        // high above it
      {{3000, 300, 0}, {10, 0, 0}, 5000, false},     // beside the terrain: nothing is known
  };
  for (const Pose& p : poses) {
    cam->transform().setPosition(p.position);
    cam->transform().setEulerAngles(p.euler);
    cam->GetComponent<engine::Camera>()->farClipPlane = p.far;
    Frames(1);
    ASSERT_NE(camera_, nullptr);
    EXPECT_EQ(list_.sky.coveredBelow > -90, p.covers) << p.position.x << " " << p.euler.x;
    const std::vector<uint8_t> skipped = ReadPixelsTopDown(kW, kH);
    list_.sky.coveredBelow = -90;
    renderer_.Render(list_, kW, kH);
    EXPECT_EQ(ReadPixelsTopDown(kW, kH), skipped) << "pose at pitch " << p.euler.x;
  }
}

// A terrain's chunks build each stride when a frame first picks it, a few a frame: after a cut to
// another view every chunk still draws (at the nearest stride it has, which meets its neighbours
// without cracks), and a few frames on the picture is a fresh drawer's, which built all at once.
TEST_F(SceneDraw, TerrainStridesBuiltWhenPickedDrawEveryChunkAndSettleOnTheSamePicture) {
  for (engine::GameObject* g : t_.world.objects()) g->SetActive(false);
  t_.load(R"({"objects":[
    {"name":"Cam","tag":"MainCamera","components":[{"type":"Camera","fields":{"fieldOfView":70,"farClipPlane":6000}}]},
    {"name":"Hills","transform":{"position":[-1000,-30,-1000]},"components":[{"type":"Terrain",
     "fields":{"size":[2000,260,2000],"resolution":65,"seed":5,"roughness":0.6}}]}]})");
  engine::GameObject* cam = nullptr;
  for (engine::GameObject* g : t_.world.objects())
    if (g->name == "Cam" && g->activeSelf()) cam = g;
  ASSERT_NE(cam, nullptr);
  constexpr size_t kChunks = 8 * 8;  // 64 cells a side in chunks of 8
  auto settled = [&](engine::Vector3 at, engine::Vector3 euler) {
    cam->transform().setPosition(at);
    cam->transform().setEulerAngles(euler);
    for (int i = 0; i < 12; ++i) {
      Frames(1);
      ASSERT_EQ(list_.meshes.size(), kChunks) << "frame " << i << " after the cut";
    }
  };
  const std::pair<engine::Vector3, engine::Vector3> poses[] = {
      {{900, 1500, 900}, {50, 225, 0}},  // high over a corner, the far side small
      {{-900, 40, -900}, {5, 45, 0}},    // low over the opposite corner: most chunks change stride
      {{0, 300, 0}, {10, 120, 0}},
  };
  for (const auto& [at, euler] : poses) {
    SCOPED_TRACE(at.x);
    settled(at, euler);
    const std::vector<uint8_t> lazy = ReadPixelsTopDown(kW, kH);
    SceneDrawer fresh{renderer_};
    DrawList list;
    testing_support::RenderStep render(t_.world, [&] {
      if (fresh.Build(t_.world, kW, kH, list)) renderer_.Render(list, kW, kH);
    });
    t_.frames(1);
    ASSERT_EQ(list.meshes.size(), kChunks);
    EXPECT_EQ(ReadPixelsTopDown(kW, kH), lazy);
  }
}

TEST_F(SceneDraw, DrawingLeavesTheSimulationAsHeadlessRunsIt) {
  // The same scene, one world drawn every frame and one not: time, random draws and the log agree.
  testing_support::TestWorld plain{kW, kH};
  plain.load(kScene);
  plain.frames(30);
  Frames(30);
  t_.world.makeCurrent();
  EXPECT_EQ(t_.world.time.time, plain.world.time.time);
  EXPECT_EQ(t_.world.time.fixedStepCount, plain.world.time.fixedStepCount);
  EXPECT_EQ(t_.world.log.total(), plain.world.log.total());
  EXPECT_EQ(t_.world.random.range(0, 1000000), plain.world.random.range(0, 1000000));
  EXPECT_EQ(t_.world.objectsCreated(), plain.world.objectsCreated());
}

}  // namespace
}  // namespace engine::window
