// Window-layer costs at 1280x720 under whatever GL the machine has (SDL's offscreen driver with
// Mesa when there is no display): a range-like frame, a HUD-like GUI pass, building the draw list
// from a scene, and mixing audio. Frames are finished (glFinish) so software GL time is counted.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/scene/SceneLoader.h"
#include "engine/audio/mixer/audio_mixer.h"
#include "engine/platform/gl_window.h"
#include "engine/gfx/gpu_textures.h"
#include "engine/gui/painter/gui_context.h"
#include "engine/gui/painter/gui_draw.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/scene_draw.h"
#include "engine/gfx/terrain_mesh.h"

namespace {

using namespace engine::window;
using engine::Matrix4x4;
using engine::Vector3;

constexpr int kW = 1280, kH = 720;

// Members are destroyed in reverse order, so the textures, GUI and renderer go before the window
// whose context they were set up with. Keep the window first.
struct Gpu {
  GlWindow window;
  Renderer renderer;
  GuiContext gui;
  TextureCache textures;
  bool ok = false;
};

// The static initialiser runs once, on the first call, and the GL benchmarks then share its
// result. A failed set-up is kept as well: later calls return null without trying again, and each
// caller skips its benchmark.
Gpu* SharedGpu() {
  static std::unique_ptr<Gpu> gpu = [] {
    // The final 0 leaves a driver already set in the environment alone. This has to come before
    // the window is created, when SDL picks its video driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto g = std::make_unique<Gpu>();
    WindowOptions o = WindowOptions::Hidden(kW, kH);
    std::string err;
    // The && chain stops at the first failure, so the renderer and GUI are initialised only once a
    // window and its context exist.
    g->ok = g->window.Create(o, &err) && g->renderer.Init(&err) && g->gui.Init(g->window.Sdl(), g->window.Context(), &err);
    return g;
  }();
  return gpu->ok ? gpu.get() : nullptr;
}

// Builds a fixed frame with no randomness, so runs are comparable. It uploads and looks up meshes
// through the renderer, so it needs a working context.
DrawList RangeLikeFrame(Renderer& r) {
  DrawList d;
  Vector3 jet{0, 120, 0}, eye{0, 125, -11};
  d.camera.view = Matrix4x4::LookAt(eye, jet + Vector3{0, 0, 10}, {0, 1, 0});
  d.camera.projection = Matrix4x4::Perspective(60, static_cast<float>(kW) / kH, 0.3f, 5000);
  d.camera.position = eye;
  d.fog = {Fog::Mode::Linear, {0.68f, 0.76f, 0.86f, 1}, 400, 4250, 0};
  // Benchmark functions may be called several times while the iteration count is being settled.
  // The static id makes later calls reuse the uploaded terrain; it belongs to the one shared
  // renderer.
  static MeshId terrain = 0;
  if (!terrain) {
    // Heights stay between -20 and 100, so the jet at 120 is above the ground everywhere.
    auto h = [](float x, float z) { return 60 * std::sin(x * 0.004f) * std::cos(z * 0.003f) + 40; };
    terrain = r.Upload(BuildTerrainMesh(SampleHeightField(h, {-4000, -2, -4000}, 8000, 8000, 129, 129)));
  }
  d.meshes.push_back({terrain, Matrix4x4::identity(), {1, 1, 1, 1}, 0});
  d.meshes.push_back({r.LibraryMesh("runway"), Matrix4x4::TRS({0, 0, 300}, {}, {30, 0.2f, 600}), {1, 1, 1, 1}, 0});
  d.meshes.push_back({r.LibraryMesh("jet_falcon"), Matrix4x4::Translate(jet), {1, 1, 1, 1}, 0});
  for (int i = 0; i < 6; ++i)
    d.meshes.push_back({r.LibraryMesh("enemy_jet"), Matrix4x4::Translate({-150.0f + 60 * i, 140, 300.0f + 40 * i}), {1, 1, 1, 1}, 0});
  for (int i = 0; i < 30; ++i)
    d.meshes.push_back({r.LibraryMesh("tree"), Matrix4x4::TRS({-120.0f + 8 * i, 38, 420}, {}, {2, 2, 2}), {1, 1, 1, 1}, 0});
  for (int i = 0; i < 20; ++i)
    d.meshes.push_back({r.LibraryMesh("bullet"), Matrix4x4::Translate({1, 119.5f, 20.0f + 12 * i}), {1, 1, 1, 1}, 1});
  ParticleBatch smoke{{}, Blend::Alpha}, fire{{}, Blend::Additive};
  for (int i = 0; i < 300; ++i) {
    // Steps of 2.4 radians, close to the golden angle, scatter the particles round a circle
    // instead of lining them up in spokes.
    float a = static_cast<float>(i) * 2.4f;
    smoke.particles.push_back({{30 + std::cos(a) * 6, 140.0f + (i % 40) * 0.6f, 260 + std::sin(a) * 6}, 7, a, {0.3f, 0.3f, 0.3f, 0.5f}});
    fire.particles.push_back({{30 + std::cos(a) * 3, 141.0f + (i % 5), 260 + std::sin(a) * 3}, 4, a, {1, 0.6f, 0.2f, 0.6f}});
  }
  d.particles = {smoke, fire};
  // Four trails stand 30 apart in x. Each climbs from y = 130 to 149.5 over 40 points while its
  // second value grows from 1.0 to 4.9.
  for (int t = 0; t < 4; ++t) {
    Ribbon trail;
    for (int i = 0; i < 40; ++i)
      trail.points.push_back({{-60.0f + 30 * t, 130.0f + i * 0.5f, 220.0f - i * 5}, 1.0f + i * 0.1f, {1, 1, 1, 0.7f}});
    d.trails.push_back(trail);
  }
  return d;
}

void BM_RenderRangeLikeFrame(benchmark::State& state) {
  Gpu* g = SharedGpu();
  if (!g) {
    state.SkipWithError("no GL context");
    return;
  }
  // The list is built once outside the loop, so the timing covers rendering it and not assembling
  // it.
  DrawList d = RangeLikeFrame(g->renderer);
  for (auto _ : state) {
    g->renderer.Render(d, kW, kH);
    glFinish();
  }
  state.counters["triangles"] = g->renderer.Stats().triangles;
  state.counters["draw_calls"] = g->renderer.Stats().drawCalls;
}
BENCHMARK(BM_RenderRangeLikeFrame)->Unit(benchmark::kMillisecond);

void BM_GuiHudPass(benchmark::State& state) {
  Gpu* g = SharedGpu();
  if (!g) {
    state.SkipWithError("no GL context");
    return;
  }
  engine::World world;
  world.screen.setDevice(kW, kH);
  GuiPainter painter(g->gui, g->textures);
  // Recording the commands is timed together with painting them. The painter takes the world
  // because the recorder filled here belongs to it.
  for (auto _ : state) {
    engine::GuiRecorder& r = world.gui();
    r.begin(kW, kH, {});
    engine::GUIStyle s;
    s.fontSize = 24;
    for (int i = 0; i < 30; ++i) r.label({20, 20.0f + 22 * i, 300, 22}, "Enemies 3 / 5  Ammo 120", &s);
    for (int i = 0; i < 12; ++i) r.texture({400.0f + 40 * i, 300, 32, 32}, {"target_marker"}, engine::ScaleMode::StretchToFill, nullptr);
    // The radar spans x = 860 to 1260, leaving 20 pixels at the right edge. The crosshair is
    // centred, as 608 + 32 = 640 and 328 + 32 = 360. Both use literal numbers, so they don't
    // follow kW and kH.
    r.texture({1280 - 420, 20, 400, 400}, {"radar_bg"}, engine::ScaleMode::StretchToFill, nullptr);
    r.texture({608, 328, 64, 64}, {"crosshair"}, engine::ScaleMode::StretchToFill, nullptr);
    g->gui.BeginFrame();
    painter.Draw(world, 1.0f, {});
    g->gui.EndFrame();
    glFinish();
  }
}
BENCHMARK(BM_GuiHudPass)->Unit(benchmark::kMillisecond);

void BM_BuildDrawListFromScene(benchmark::State& state) {
  Gpu* g = SharedGpu();
  if (!g) {
    state.SkipWithError("no GL context");
    return;
  }
  engine::World world;
  world.screen.setDevice(kW, kH);
  std::string json = R"({"objects":[{"name":"Cam","tag":"MainCamera","components":[{"type":"Camera"}]})";
  // Each added object brings its own leading comma, so the camera must stay first in the array.
  // The grid has 20 columns: i = 47 gives x = 70 and z = 20.
  for (int i = 0; i < 200; ++i)
    json += R"(,{"name":"O)" + std::to_string(i) + R"(","transform":{"position":[)" + std::to_string(i % 20 * 10) +
            ",0," + std::to_string(i / 20 * 10) + R"(]},"components":[{"type":"MeshRenderer","fields":{"mesh":"enemy_jet"}}]})";
  for (int i = 0; i < 10; ++i)
    json += R"(,{"name":"P)" + std::to_string(i) + R"(","components":[{"type":"ParticleSystem","fields":{"loop":true}}]})";
  json += "]}";
  world.scenes().loadFromText(json, "bench.json");
  SceneDrawer drawer(g->renderer);
  DrawList list;
  // The world is never stepped in this loop, so every Build works from the same scene state and
  // the time holds no simulation.
  for (auto _ : state) {
    drawer.Build(world, kW, kH, list);
    benchmark::DoNotOptimize(list.meshes.data());
  }
  // Typed by hand as 200 mesh objects plus 10 particle systems, without the camera; change it
  // along with the loops above.
  state.counters["objects"] = 210;
}
BENCHMARK(BM_BuildDrawListFromScene)->Unit(benchmark::kMicrosecond);

void BM_MixThirtyTwoVoices(benchmark::State& state) {
  AudioMixer m;
  m.OpenPull(44100);
  m.SetListener({}, {1, 0, 0});
  // With the explosion below, these 31 loops make 32 voices. Positions and the last argument, 0.80
  // to 1.10, differ from voice to voice.
  for (int i = 0; i < 31; ++i) m.PlayLoop(FindSound("jet_engine"), {static_cast<float>(i * 10), 0, 30}, true, 1, 0.8f + 0.01f * i);
  m.PlayLoop(FindSound("explosion"), {}, false);
  // Room for 1024 stereo frames: 1024 × 2 = 2048 floats. Change it together with the frame count
  // passed to Mix.
  std::vector<float> buf(2048);
  for (auto _ : state) {
    // Each pass starts from silence instead of the previous pass's output; the clearing is part of
    // the measured time.
    std::fill(buf.begin(), buf.end(), 0.0f);
    m.Mix(buf.data(), 1024);  // one device callback, 23 ms of sound
    benchmark::DoNotOptimize(buf.data());
  }
}
BENCHMARK(BM_MixThirtyTwoVoices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
