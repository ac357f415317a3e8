// The frame loop's services and the per-run state a World keeps for its subsystems.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/core/Service.h"
#include "engine/visual/Camera.h"
#include "engine/visual/RenderSettings.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

std::vector<std::string> g_steps;

class PhaseProbe : public Behaviour {
 public:
  static void Reflect(Fields<PhaseProbe>&) {}
  void FixedUpdate() override { g_steps.push_back("FixedUpdate"); }
  void Update() override { g_steps.push_back("Update"); }
  void OnGUI() override { g_steps.push_back("OnGUI"); }
};
CORVANE_COMPONENT(PhaseProbe)

struct PhaseLog final : Service {
  void fixedStep(World&) override { g_steps.push_back("fixedStep"); }
  void afterFixedStep(World&) override { g_steps.push_back("afterFixedStep"); }
  void input(World&) override { g_steps.push_back("input"); }
  void render(World&) override { g_steps.push_back("render"); }
  void gui(World&) override { g_steps.push_back("gui"); }
  void endOfFrame(World&) override { g_steps.push_back("endOfFrame"); }
};

// A service added after the default ones sees each phase after them: its fixed step after the
// physics-tick hooks, its GUI phase after the GUI pass has run every GUI hook.
TEST(WorldServices, PhasesRunInFrameOrderAroundTheHooks) {
  TestWorld t;
  t.load(R"({"objects":[{"name":"P","components":[{"type":"PhaseProbe"}]}]})");
  PhaseLog log;
  t.world.addService(log);
  t.world.frame(0.02);  // the start, and one fixed step a frame from here on
  g_steps.clear();
  t.world.frame(0.02);
  EXPECT_EQ(g_steps, (std::vector<std::string>{"FixedUpdate", "fixedStep", "afterFixedStep", "input", "Update", "render",
                                               "OnGUI", "gui", "endOfFrame"}));
  t.world.removeService(log);
  g_steps.clear();
  t.world.frame(0.02);
  EXPECT_EQ(g_steps, (std::vector<std::string>{"FixedUpdate", "Update", "OnGUI"})) << "a removed service is not called";
}

// Cameras, render settings and the listener's volume belong to one run: a World made after (or
// inside) another starts from the defaults, and the outer one keeps its own.
TEST(WorldServices, EachWorldHasItsOwnCamerasSettingsAndListener) {
  TestWorld outer;
  outer.load(R"({"objects":[{"name":"Cam","tag":"MainCamera","components":[{"type":"Camera"}]}]})");
  RenderSettings::setFog(false);
  RenderSettings::setSkybox(Material{"sky_night"});
  AudioListener::setVolume(0.25f);
  Camera* outerCam = Camera::main();
  ASSERT_NE(outerCam, nullptr);
  Camera::setCurrent(outerCam);
  {
    TestWorld inner;  // current while it lives
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::current(), nullptr);
    EXPECT_TRUE(Camera::allCameras().empty());
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_NE(RenderSettings::skybox().name, "sky_night");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    inner.load(R"({"objects":[{"name":"Cam2","tag":"MainCamera","components":[{"type":"Camera"}]}]})");
    EXPECT_NE(Camera::main(), nullptr);
    EXPECT_NE(Camera::main(), outerCam);
  }
  EXPECT_EQ(Camera::main(), outerCam);
  EXPECT_EQ(Camera::current(), outerCam);
  EXPECT_EQ(Camera::allCameras().size(), 1u);
  EXPECT_FALSE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::skybox().name, "sky_night");
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
}

}  // namespace
