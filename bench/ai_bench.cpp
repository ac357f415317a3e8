// Frame cost with N AI pilots in the air: enemy jets from the EnemyJet prefab (flight model, rigid
// body, weapons, pilot with avoidance probes) around a battle centre, chasing one player target,
// with the pool manager recycling their rounds as in a level.
// BM_AIPilotLogic isolates the pilots' own frame tick: same pilots, aircraft without bodies, no
// scenery, so what remains is the state machine, registry requests and the probe ray casts.
// BM_AIPilotsBattlesFrame holds the crowding still: in BM_AIPilotsFrame every pilot chases the one
// player, so more jets also means more neighbours for each. Here the jets fight in separate battles
// of at most 100, each around its own centre and target, far apart, so a larger N only adds
// battles and the cost per pilot shows how the engine scales with the number of jets.
// Every fight flies over the dogfight's own ground (its terrain and collider, read from the scene),
// so the pilots' probes and the bodies' sweeps meet the terrain as they do in the game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ai/AIController.h"
#include "engine/assets/AssetSource.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

namespace {

std::string vec(float x, float y, float z) {
  return "[" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + "]";
}

/// The dogfight scene's ground object, as JSON text with a comma after it.
std::string dogfightGround(engine::World& world) {
  const std::string path = world.scenes().assetDir() + "/scenes/dogfight.json";
  const std::optional<std::string> text = engine::assets::ReadWholeFile(path);
  if (!text) throw std::runtime_error("cannot read " + path);
  const nlohmann::json scene = nlohmann::json::parse(*text);
  for (const auto& o : scene.at("objects"))
    if (o.value("name", "") == "Ground") return o.dump() + ",";
  throw std::runtime_error(path + " has no Ground");
}

/// N jets on a square grid 80 units apart at 300..700 units of height, inside the leash.
std::string pilotsScene(int n, bool fullJets, const std::string& ground) {
  std::string s = R"({"settings": {"gravity": [0, -9.81, 0]}, "objects": [)" + ground + R"(
    {"name": "PoolManager", "prefab": "PoolManager"},
    {"name": "AIManager", "prefab": "AIManager"},
    {"name": "BattleCenter", "prefab": "BattleCenter", "transform": {"position": [0, 300, 0]}},
    {"name": "Player", "tag": "Player", "transform": {"position": [0, 500, 0]},
     "components": [{"type": "Rigidbody", "fields": {"useGravity": false, "isKinematic": true}},
                    {"type": "SphereCollider", "fields": {"radius": 3}}]})";
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  for (int i = 0; i < n; ++i) {
    float x = (static_cast<float>(i % side) - side / 2.0f) * 80.0f;
    float z = (static_cast<float>(i / side) - side / 2.0f) * 80.0f;
    float y = 300.0f + static_cast<float>(i % 5) * 100.0f;
    const std::string pose = R"("transform": {"position": )" + vec(x, y, z) + R"(, "euler": [0, )" +
                             std::to_string((i * 37) % 360) + R"(, 0]})";
    const std::string name = R"({"name": "Jet)" + std::to_string(i) + R"(", "tag": "Enemy", )";
    if (fullJets)
      s += ", " + name + R"("prefab": "EnemyJet", )" + pose + "}";
    else  // no body (the flight model leaves it in place), no launchers
      s += ", " + name + pose + R"(, "components": [{"type": "FlightSystem"}, {"type": "WeaponController"},
            {"type": "AIController", "fields": {"TargetTag": ["Player"]}}]})";
  }
  return s + "]}";
}

constexpr int kBattleSize = 100;
constexpr float kBattleSpacing = 6000.0f;  // beyond the leash (1500) and the probes (350) of two battles
constexpr int kBattleColumns = 4;         // ten battles on a 4x3 grid stay over the 28 km ground

/// N jets in battles of up to kBattleSize on the same grid as pilotsScene, battle k around its own
/// centre and target (tag "Target<k>"), the battles on a grid kBattleSpacing apart.
std::string battlesScene(int n, const std::string& ground) {
  std::string s = R"({"settings": {"gravity": [0, -9.81, 0]}, "objects": [)" + ground + R"(
    {"name": "PoolManager", "prefab": "PoolManager"},
    {"name": "AIManager", "prefab": "AIManager"})";
  const int battles = (n + kBattleSize - 1) / kBattleSize;
  for (int k = 0; k < battles; ++k) {
    const std::string id = std::to_string(k);
    const float cx = (static_cast<float>(k % kBattleColumns) - (kBattleColumns - 1) / 2.0f) * kBattleSpacing;
    const float cz = (static_cast<float>(k / kBattleColumns) - 1.0f) * kBattleSpacing;
    s += R"(, {"name": "BattleCenter)" + id + R"(", "prefab": "BattleCenter", "transform": {"position": )" +
         vec(cx, 300, cz) + R"(}}, {"name": "Target)" + id + R"(", "tag": "Target)" + id +
         R"(", "transform": {"position": )" + vec(cx, 500, cz) + R"(},
         "components": [{"type": "Rigidbody", "fields": {"useGravity": false, "isKinematic": true}},
                        {"type": "SphereCollider", "fields": {"radius": 3}}]})";
    const int size = std::min(kBattleSize, n - k * kBattleSize);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(size))));
    for (int i = 0; i < size; ++i) {
      float x = cx + (static_cast<float>(i % side) - side / 2.0f) * 80.0f;
      float z = cz + (static_cast<float>(i / side) - side / 2.0f) * 80.0f;
      float y = 300.0f + static_cast<float>(i % 5) * 100.0f;
      s += R"(, {"name": "Jet)" + id + "_" + std::to_string(i) + R"(", "tag": "Enemy", "prefab": "EnemyJet",
           "transform": {"position": )" + vec(x, y, z) + R"(, "euler": [0, )" + std::to_string((i * 37) % 360) +
           R"(, 0]}, "components": [
             {"type": "WeaponController", "fields": {"TargetTag": ["Target)" + id + R"("]}},
             {"type": "AIController", "fields": {"TargetTag": ["Target)" + id + R"("], "CenterOfBattle": "BattleCenter)" +
           id + R"("}}]})";
    }
  }
  return s + "]}";
}

void run(benchmark::State& state, bool fullJets, bool battles = false) {
  const int n = static_cast<int>(state.range(0));
  engine::World world;
  world.log.setEcho(false);
  const std::string ground = fullJets ? dogfightGround(world) : std::string();  // the logic bench has no scenery
  world.scenes().loadFromText(battles ? battlesScene(n, ground) : pilotsScene(n, fullJets, ground), "ai_bench.json");
  for (int i = 0; i < 120; ++i) world.frame(1.0 / 60.0);  // past the first requests and starts
  for (auto _ : state) world.frame(1.0 / 60.0);
  // Jets can be lost to collisions and stray rounds: report how many were still flying.
  state.counters["pilots"] = static_cast<double>(world.FindObjectsOfType<CorvaneKit::AIController>().size());
  state.counters["s_per_pilot"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["objects"] = static_cast<double>(world.objects().size());
  // How crowded the fight has become: every pilot chases the one player, so the jets close in and
  // a larger N means more neighbours per jet, not just more jets. Mean number of other pilots
  // within the EnemyJet's probe length (350), at the end of the run.
  std::vector<engine::Vector3> at;
  for (auto* p : world.FindObjectsOfType<CorvaneKit::AIController>()) at.push_back(p->transform().position());
  size_t near = 0;
  for (size_t i = 0; i < at.size(); ++i)
    for (size_t j = 0; j < at.size(); ++j) near += i != j && engine::Vector3::Distance(at[i], at[j]) < 350.0f;
  state.counters["neighbours"] = at.empty() ? 0.0 : static_cast<double>(near) / static_cast<double>(at.size());
}

void BM_AIPilotsFrame(benchmark::State& state) { run(state, true); }
void BM_AIPilotLogic(benchmark::State& state) { run(state, false); }
void BM_AIPilotsBattlesFrame(benchmark::State& state) { run(state, true, true); }

}  // namespace

// A fixed 10 s of game time per run, so every size is measured over the same stretch of the fight.
BENCHMARK(BM_AIPilotsFrame)->Arg(10)->Arg(100)->Arg(1000)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AIPilotLogic)->Arg(10)->Arg(100)->Arg(1000)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AIPilotsBattlesFrame)->Arg(10)->Arg(100)->Arg(1000)->Iterations(600)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
