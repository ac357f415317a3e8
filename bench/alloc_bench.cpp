// Heap allocations in play, counted by a replacement operator new: per frame of steady flight and
// per cannon shot from a warm pool (the range, the player lifted into open sky). Timings are
// incidental; the counters are the figures.
#include <benchmark/benchmark.h>

#include "../tests/alloc/OpenSkyRange.h"
#include "engine/input/Input.h"

using testing_support::OpenSkyRange;

namespace {

void report(benchmark::State& state, const OpenSkyRange::Window& w) {
  state.counters["allocs_per_frame"] = static_cast<double>(w.allocations) / w.frames;
  state.counters["bytes_per_frame"] = static_cast<double>(w.bytes) / w.frames;
  if (w.shots > 0) state.counters["allocs_per_shot"] = static_cast<double>(w.allocations) / w.shots;
  state.counters["shots"] = w.shots;
}

// A second of play per iteration, added up over the run.
void measure(benchmark::State& state, OpenSkyRange& r) {
  OpenSkyRange::Window total;
  for (auto _ : state) {
    OpenSkyRange::Window w = r.run(60);
    total.allocations += w.allocations;
    total.bytes += w.bytes;
    total.frames += w.frames;
    total.shots += w.shots;
  }
  report(state, total);
}

void BM_SteadyFlightAllocations(benchmark::State& state) {
  OpenSkyRange r;
  r.run(180, false);
  measure(state, r);
}
BENCHMARK(BM_SteadyFlightAllocations)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_WarmShotAllocations(benchmark::State& state) {
  OpenSkyRange r;
  r.t.world.input().fingerDown(0, {1000, 360});  // hold the fire half
  r.run(600, false);
  measure(state, r);
}
BENCHMARK(BM_WarmShotAllocations)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
