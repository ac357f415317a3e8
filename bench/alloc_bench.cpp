// Heap allocations of the game as it runs, counted from outside: the shipped binary plays the
// shipped scenes headless with a counting allocator preloaded (tools/alloccount), and two runs of
// one seed that differ only in length give what the stretch between them allocated. The range
// with fire held (the cannon from a warm pool), the range and the level flown by the chase bot
// (its missiles, the AI's shots and blasts). Timings are incidental; the counters are the figures.
#include <benchmark/benchmark.h>

#include "../tests/alloc/GameAllocations.h"

using testing_support::CountGameStretch;
using testing_support::GameStretch;

namespace {

void measure(benchmark::State& state, const GameStretch& s) {
#ifndef CORVANE_ALLOCCOUNT
  state.SkipWithError("no counting allocator in this build (sanitizers)");
  return;
#else
  testing_support::GameStretchCount c;
  for (auto _ : state) c = CountGameStretch(CORVANE_BINARY, CORVANE_ALLOCCOUNT, s);
  if (!c.ok) {
    state.SkipWithError(c.error.c_str());
    return;
  }
  if (!c.playerAlive) {
    state.SkipWithError("the player's jet was down: not a stretch of play");
    return;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(c.allocations) / static_cast<double>(c.frames);
  state.counters["bytes_per_frame"] = static_cast<double>(c.bytes) / static_cast<double>(c.frames);
  if (c.shots > 0) {
    state.counters["allocs_per_shot"] = static_cast<double>(c.allocations) / static_cast<double>(c.shots);
    state.counters["bytes_per_shot"] = static_cast<double>(c.bytes) / static_cast<double>(c.shots);
  }
  state.counters["shots"] = static_cast<double>(c.shots);
  state.counters["allocations"] = static_cast<double>(c.allocations);
  // New objects in the stretch (pools still growing, spawned enemies) allocate by design.
  state.counters["objects_created"] = static_cast<double>(c.objectsCreated);
#endif
}

void BM_WarmShotAllocations(benchmark::State& state) {
  measure(state, {"range", testing_support::kFireHeld, false, 30, 45});
}
BENCHMARK(BM_WarmShotAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SteadyFlightAllocations(benchmark::State& state) {
  measure(state, {"range", "", true, 30, 45});
}
BENCHMARK(BM_SteadyFlightAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LevelAllocations(benchmark::State& state) {
  measure(state, {"level", testing_support::kStartThenFireHeld, true, 25, 40});
}
BENCHMARK(BM_LevelAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
