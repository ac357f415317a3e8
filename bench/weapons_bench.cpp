// Cost per physics tick of 1, 10 and 100 aircraft firing. Every iteration is one engine frame of
// exactly one fixed step, with every aircraft pulling its trigger first, as the player control or
// an AI pilot would. The pools are warmed up before measuring, so the numbers show sustained fire:
// launcher, movers, dealers, contacts, pool reuse and the Bullet step together.
//   BM_AircraftIdleTick    the same aircraft flying without firing (the baseline)
//   BM_CannonFireTick      every aircraft holds its cannon (pooled rounds, flashes, shells)
//   BM_MixedFireTick       aircraft i fires weapon i % 3 (cannon, homing missiles, hit-scan ray)
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "weapons/WeaponController.h"

namespace {

struct Squadron {
  engine::World world;
  std::vector<TolmWeaponSystem::WeaponController*> weapons;
  int mode;  ///< 0 idle, 1 cannon, 2 mixed

  Squadron(int n, int fireMode) : mode(fireMode) {
    world.log.setSink([](std::string_view) {});
    std::string objects = R"({"name":"Pool","prefab":"PoolManager"})";
    for (int i = 0; i < n; ++i) {
      const int gx = i % 10, gy = i / 10;
      objects += R"(,{"name":"Jet)" + std::to_string(i) + R"(","prefab":"PlayerJet","transform":{"position":[)" +
                 std::to_string(gx * 60) + "," + std::to_string(1000 + gy * 40) + ",0]}}";
    }
    // Drones ahead of the formation give the seekers and rays something to find.
    for (int i = 0; i < 10; ++i)
      objects += R"(,{"name":"Drone)" + std::to_string(i) + R"(","tag":"Enemy","transform":{"position":[)" +
                 std::to_string(i * 60) + ",1100,1500]},\"components\":[{\"type\":\"BoxCollider\",\"fields\":{\"size\":[12,12,12]}},"
                 R"({"type":"DamageManager","fields":{"HP":1000000}}]})";
    world.scenes().loadFromText(R"({"settings":{"gravity":[0,-9.81,0]},"objects":[)" + objects + "]}", "bench.json");
    for (engine::GameObject* g : world.objects())
      if (auto* w = g->GetComponent<TolmWeaponSystem::WeaponController>()) weapons.push_back(w);
    for (int i = 0; i < 500; ++i) tick();  // 10 s: up to speed, every pool warm (missiles live 6 s)
  }

  void tick() {
    if (mode != 0)
      for (size_t i = 0; i < weapons.size(); ++i) weapons[i]->LaunchWeapon(mode == 1 ? 0 : static_cast<int>(i % 3));
    world.frame(0.02);
  }
};

void run(benchmark::State& state, int mode) {
  Squadron s(static_cast<int>(state.range(0)), mode);
  const uint64_t created = s.world.objectsCreated();
  for (auto _ : state) s.tick();
  state.counters["aircraft"] = static_cast<double>(s.weapons.size());
  state.counters["objects_created"] = static_cast<double>(s.world.objectsCreated() - created);
  state.counters["scene_objects"] = static_cast<double>(s.world.objects().size());
}

void BM_AircraftIdleTick(benchmark::State& state) { run(state, 0); }
void BM_CannonFireTick(benchmark::State& state) { run(state, 1); }
void BM_MixedFireTick(benchmark::State& state) { run(state, 2); }
BENCHMARK(BM_AircraftIdleTick)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CannonFireTick)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixedFireTick)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
