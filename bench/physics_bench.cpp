// Cost of one 0.02 s physics step with N bodies in flight (no gravity, apart, no contacts: the
// aircraft case), of a step with bodies resting in contact, and of ray casts and sphere overlaps
// in a scene of 300 bodies over a ground.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

/// `n` 2 × 1 × 4 boxes on a grid 20 apart at 100 m, each flying at `speed` in its own direction,
/// spinning. Above 50 m/s a step is longer than a box is thick, and Bullet sweeps it.
void flyingBodies(World& w, int n, float speed = 50) {
  for (int i = 0; i < n; ++i) {
    GameObject* g = w.CreateObject("Jet");
    g->transform().setPosition({20.0f * (i % 20), 100.0f + 20.0f * (i / 400), 20.0f * ((i / 20) % 20)});
    g->AddComponent<BoxCollider>()->size = {2, 1, 4};
    auto* rb = g->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->setVelocity(Vector3{std::sin(i * 1.3f), std::cos(i * 0.7f) * 0.1f, std::cos(i * 1.3f)}.normalized() * speed);
    rb->setAngularVelocity({0, 0.2f, 0.1f});
  }
}

void groundBox(World& w) {
  GameObject* g = w.CreateObject("Ground");
  g->transform().setPosition({0, -0.5f, 0});
  g->AddComponent<BoxCollider>()->size = {2000, 1, 2000};
}

/// Args: bodies, speed in m/s (40: plain steps; 80: every body swept).
void BM_StepFlying(benchmark::State& state) {
  World w;
  flyingBodies(w, static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
  w.physics().step(0.02f);
  for (auto _ : state) w.physics().step(0.02f);
  state.SetLabel(std::to_string(w.physics().bodyCount()) + " bodies at " + std::to_string(state.range(1)) + " m/s");
}
BENCHMARK(BM_StepFlying)
    ->ArgsProduct({{1, 10, 100, 300}, {40, 80}})
    ->Unit(benchmark::kMicrosecond);

/// Crates at rest on the ground (awake: each step nudges them), so contacts are generated and
/// the contact hooks are looked up every step.
void BM_StepResting(benchmark::State& state) {
  World w;
  groundBox(w);
  const int n = static_cast<int>(state.range(0));
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < n; ++i) {
    GameObject* g = w.CreateObject("Crate");
    g->transform().setPosition({3.0f * (i % 20), 0.5f, 3.0f * (i / 20)});
    g->AddComponent<BoxCollider>();
    bodies.push_back(g->AddComponent<Rigidbody>());
  }
  for (int i = 0; i < 20; ++i) w.physics().step(0.02f);
  for (auto _ : state) {
    for (Rigidbody* rb : bodies) rb->WakeUp();
    w.physics().step(0.02f);
    w.physics().dispatchContacts();
  }
}
BENCHMARK(BM_StepResting)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  World w;
  groundBox(w);
  flyingBodies(w, 300);
  w.physics().step(0.02f);
  int i = 0;
  RaycastHit hit;
  for (auto _ : state) {
    // Straight down through the flying grid onto the ground, 500 m.
    Vector3 from{static_cast<float>(i++ % 400), 300, 37};
    benchmark::DoNotOptimize(Physics::Raycast(from, {0, -1, 0}, hit, 500));
  }
}
BENCHMARK(BM_Raycast);

void BM_OverlapSphere(benchmark::State& state) {
  World w;
  groundBox(w);
  flyingBodies(w, 300);
  w.physics().step(0.02f);
  for (auto _ : state) benchmark::DoNotOptimize(Physics::OverlapSphere({190, 100, 190}, 20));
}
BENCHMARK(BM_OverlapSphere);

}  // namespace

BENCHMARK_MAIN();
