// An input script with many presses waiting at once: two seconds of the menu scene, fed by a
// script whose N presses wait for a button that never shows (the worst case: none is ever taken).
// Each frame looks every waiting button name up once, so the cost stays flat as N grows.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "harness/InputScript.h"

namespace {

void BM_MenuWithWaitingPresses(benchmark::State& state) {
  const auto presses = static_cast<int>(state.range(0));
  std::string text;
  for (int i = 0; i < presses; ++i)
    text += "{\"t\": " + std::to_string(1.5 * i / presses) + ", \"press\": \"NoSuchButton\", \"within\": 100}\n";
  const engine::InputScript parsed = engine::InputScript::parse(text, "bench.jsonl");
  for (auto _ : state) {
    state.PauseTiming();
    engine::World world;
    world.scenes().loadNow("menu");
    engine::InputScript script = parsed;
    state.ResumeTiming();
    for (int frame = 0; frame < 120; ++frame) {
      script.feed(world.time.unscaledTime + 1.0 / 60, world);
      world.frame(1.0 / 60);
    }
  }
  state.SetLabel("2 s of the menu");
}
BENCHMARK(BM_MenuWithWaitingPresses)->Arg(0)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
