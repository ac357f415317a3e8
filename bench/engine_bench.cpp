// Cost of the sandbox scene: one headless frame, and one physics tick on its own.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneLoader.h"

// Loading the scene stays outside the timed loop. The counter divides the world's own totals after
// the run, giving the mean number of physics ticks behind each measured frame.
static void BM_SandboxFrame(benchmark::State& state) {
  engine::World world;
  world.scenes().loadNow("sandbox");
  for (auto _ : state) world.frame(1.0 / 60.0);
  state.counters["ticks_per_frame"] = benchmark::Counter(static_cast<double>(world.time.fixedStepCount) /
                                                         static_cast<double>(world.time.frameCount));
}
BENCHMARK(BM_SandboxFrame)->Unit(benchmark::kMicrosecond);

static void BM_SandboxPhysicsTick(benchmark::State& state) {
  engine::World world;
  world.scenes().loadNow("sandbox");
  // One whole frame runs untimed, so its work is not charged to the ticks measured below.
  world.frame(1.0 / 60.0);
  for (auto _ : state) {
    world.physics().step(0.02f);
    world.physics().dispatchContacts();
  }
}
BENCHMARK(BM_SandboxPhysicsTick)->Unit(benchmark::kMicrosecond);

// Each pass removes its own clone before the next begins, so the object count does not grow with
// the number of iterations.
static void BM_CloneAndDestroyObject(benchmark::State& state) {
  engine::World world;
  world.scenes().loadNow("sandbox");
  engine::GameObject* crate = world.Find("Crate");
  for (auto _ : state) {
    engine::GameObject* c = world.Instantiate(*crate, {0, 50, 0}, engine::Quaternion::identity());
    world.Destroy(c);
    world.flushDestroyed();
  }
}
BENCHMARK(BM_CloneAndDestroyObject)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
