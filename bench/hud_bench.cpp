// Cost of the HUD's GUI pass on the player's jet (indicator markers and radar blips, one tag
// search each) with N enemies spread ahead of it, and a whole headless frame of the Classic demo.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/scene/SceneLoader.h"
#include "hud/Indicator.h"
#include "hud/RadarSystem.h"

static void BM_HudPassWithEnemies(benchmark::State& state) {
  engine::World world;
  world.screen.setDevice(1920, 1080);
  world.scenes().loadFromText(R"({"objects":[
    {"name":"Cam","tag":"MainCamera","transform":{"position":[0,0,-12]},"components":[{"type":"Camera"}]},
    {"name":"Player","tag":"Player","prefab":"PlayerJet"}]})");
  // Google Benchmark passes each Arg through range(0), so the scene is rebuilt for 10, 100 and 500
  // enemies before any timing starts.
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    engine::GameObject* g = world.CreateObject("Enemy" + std::to_string(i));
    g->setTag("Enemy");
    // Rows of 20 enemies run from x = -300 to 270, each enemy 5 further out than the last. For
    // example, i = 47 lands at x = -90, y = 50, z = 335.
    g->transform().setPosition({static_cast<float>((i % 20) * 30 - 300), static_cast<float>(i % 7) * 10, 100.0f + static_cast<float>(i) * 5});
  }
  // One frame runs before the loop, so the scene's first frame stays out of the measured time.
  world.frame(1.0 / 60.0);
  engine::GameObject* jet = world.Find("Player");
  auto* indicator = jet->GetComponent<CorvaneKit::Indicator>();
  auto* radar = jet->GetComponent<Tolmcomponent::RadarSystem>();
  size_t drawn = 0;
  // Only the recording of GUI commands is timed, as nothing here paints them; the counter reports
  // the last iteration's count.
  for (auto _ : state) {
    world.gui().begin(1920, 1080, {});
    world.gui().beginHook();
    indicator->OnGUI();
    world.gui().beginHook();
    radar->OnGUI();
    drawn = world.gui().commands().size();
    benchmark::DoNotOptimize(drawn);
  }
  state.counters["gui_commands"] = static_cast<double>(drawn);
}
BENCHMARK(BM_HudPassWithEnemies)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

static void BM_ClassicDemoFrame(benchmark::State& state) {
  engine::World world;
  world.scenes().loadNow("Classic");
  // One second of game time passes untimed. The timed loop then carries on in the same world, so a
  // longer run measures later moments of the demo.
  for (int i = 0; i < 60; ++i) world.frame(1.0 / 60.0);
  for (auto _ : state) world.frame(1.0 / 60.0);
}
BENCHMARK(BM_ClassicDemoFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
