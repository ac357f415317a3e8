// Cost of the flight model per physics tick for 1, 10 and 100 aircraft in one sky.
// BM_FlightModelTick calls only the flight models' physics-tick hooks (the arcade model itself);
// BM_FlightWorldTick runs whole engine frames of one fixed step each, so it adds the Bullet step
// and the engine's hook dispatch for the same aircraft.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "flight/FlightSystem.h"

namespace {

/// N aircraft on a grid 50 units apart, 2 km up, flying level under the defaults, some turning.
struct Sky {
  engine::World world;
  std::vector<CorvaneKit::FlightSystem*> flights;

  explicit Sky(int n) {
    world.log.setSink([](std::string_view) {});
    std::string objects;
    for (int i = 0; i < n; ++i) {
      const int gx = i % 10, gz = i / 10;
      objects += std::string(i ? "," : "") + R"({"name":"Jet)" + std::to_string(i) +
                 R"(","transform":{"position":[)" + std::to_string(gx * 50) + ",2000," + std::to_string(gz * 50) +
                 R"(]},"components":[{"type":"Rigidbody"},{"type":"SphereCollider","fields":{"radius":2}},
                 {"type":"FlightSystem","fields":{"yaw":)" + std::to_string(i % 3 == 0 ? 0.5 : 0.0) + "}}]}";
    }
    world.scenes().loadFromText(R"({"settings":{"gravity":[0,-9.81,0]},"objects":[)" + objects + "]}", "bench.json");
    for (engine::GameObject* g : world.objects())
      if (auto* f = g->GetComponent<CorvaneKit::FlightSystem>()) flights.push_back(f);
    for (int i = 0; i < 10; ++i) world.frame(0.02);  // started and up to speed
  }
};

void BM_FlightModelTick(benchmark::State& state) {
  Sky sky(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (CorvaneKit::FlightSystem* f : sky.flights) f->FixedUpdate();
    benchmark::ClobberMemory();
  }
  state.counters["aircraft"] = static_cast<double>(sky.flights.size());
  state.counters["per_aircraft_ns"] = benchmark::Counter(
      static_cast<double>(state.iterations() * sky.flights.size()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FlightModelTick)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_FlightWorldTick(benchmark::State& state) {
  Sky sky(static_cast<int>(state.range(0)));
  for (auto _ : state) sky.world.frame(0.02);  // exactly one fixed step per frame
  state.counters["aircraft"] = static_cast<double>(sky.flights.size());
}
BENCHMARK(BM_FlightWorldTick)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
