// The dogfight test scene end to end: enemy jets fly and fight the player, the registry is
// required, and kills are credited only for the player's hits.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/AssetPaths.h"
#include "MissionFixture.h"
#include "ai/AILook.h"
#include "ai/AIController.h"
#include "ai/Corvane.h"
#include "ai/EnemySpawner.h"
#include "engine/core/Time.h"
#include "flight/FlightSystem.h"
#include "support/TestWorld.h"

using engine::Vector3;

namespace {

nlohmann::json dogfightJson() {
  std::ifstream in(std::string(CORVANE_ASSET_DIR) + "/scenes/dogfight.json");
  std::stringstream s;
  s << in.rdbuf();
  return nlohmann::json::parse(s.str());
}

void eraseObject(nlohmann::json& scene, const std::string& name) {
  auto& objs = scene["objects"];
  for (auto it = objs.begin(); it != objs.end(); ++it)
    if ((*it)["name"] == name) {
      objs.erase(it);
      return;
    }
  FAIL() << "no object " << name;
}

}  // namespace

TEST(Dogfight, SixtySecondsEnemyJetFliesFarAndHitsReachThePlayer) {
  testing_support::TestWorld t;
  t.loadScene("dogfight");
  engine::GameObject* jet1 = t.find("EnemyJet1");
  ASSERT_NE(jet1, nullptr);
  engine::Ref<engine::GameObject> jet(jet1);
  float flown = 0;
  Vector3 last = jet1->transform().position();
  for (int frame = 0; frame < 60 * 60; ++frame) {
    t.frames(1);
    if (!jet) break;  // shot down: what it flew so far counts
    Vector3 p = jet->transform().position();
    flown += Vector3::Distance(p, last);
    last = p;
  }
  EXPECT_GT(flown, 1000.0f);
  const auto& stats = t.world.messageStats();
  ASSERT_TRUE(stats.count("ApplyDamage"));
  ASSERT_TRUE(stats.at("ApplyDamage").count("Player"));
  EXPECT_GT(stats.at("ApplyDamage").at("Player"), 0);
  EXPECT_EQ(t.logCount(CorvaneKit::kMissingRegistryLine), 0);
}

TEST(Dogfight, WithoutItsRegistryEveryPatrollingPilotAndSearchingTurretLogsAtEveryTick) {
  nlohmann::json scene = dogfightJson();
  eraseObject(scene, "AIManager");
  testing_support::TestWorld t;
  t.load(scene.dump());
  t.frames(1);
  ASSERT_EQ(t.world.FindObjectsOfType<CorvaneKit::AIController>().size(), 3u);
  for (int frame = 0; frame < 600; ++frame) {
    const int before = t.logCount(CorvaneKit::kMissingRegistryLine);
    t.frames(1);
    // Without a registry no pilot takes a target, so all three stay in patrol and log once each;
    // turrets log once per tick from their own start delay on.
    int expected = 0;
    for (auto* pilot : t.world.FindObjectsOfType<CorvaneKit::AIController>())
      if (pilot->AIstate == CorvaneKit::AIState::Patrol && !pilot->TargetTag.empty()) ++expected;
    for (auto* look : t.world.FindObjectsOfType<CorvaneKit::AILook>())
      if (engine::Time::time() >= look->startDelay()) ++expected;
    ASSERT_EQ(t.logCount(CorvaneKit::kMissingRegistryLine) - before, expected) << "frame " << frame;
    ASSERT_GE(expected, 3);
  }
  for (auto* pilot : t.world.FindObjectsOfType<CorvaneKit::AIController>()) EXPECT_FALSE(pilot->Target);
}

TEST(Dogfight, InactiveSpawnerCanBeSwitchedOn) {
  testing_support::TestWorld t;
  t.loadScene("dogfight");
  engine::GameObject* spawner = nullptr;
  for (engine::GameObject* g : t.world.objects())
    if (g->name == "EnemySpawner") spawner = g;
  ASSERT_NE(spawner, nullptr);
  EXPECT_FALSE(spawner->activeSelf());
  t.seconds(1);
  const size_t before = t.world.FindGameObjectsWithTag("Enemy").size();
  spawner->SetActive(true);
  t.seconds(3.5);
  EXPECT_EQ(t.world.FindGameObjectsWithTag("Enemy").size(), before + 1);
}
