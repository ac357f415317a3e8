// Kill credit end to end: the player's missile against an enemy jet, and a jet lost to scenery.
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "support/TestWorld.h"
#include "weapons/WeaponController.h"

namespace {

// The enemy jet's pilot is switched off, so it flies straight along its nose (manual flight).
const char* kRange = R"({"settings": {"gravity": [0, -9.81, 0]}, "objects": [
  {"name": "Mission", "components": [{"type": "MissionFixture", "fields": {"Enemieskilled": 0, "levelselected": 0}}]},
  {"name": "PoolManager", "prefab": "PoolManager"},
  {"name": "Ground", "tag": "Scene", "transform": {"position": [0, -1, 0]},
   "components": [{"type": "BoxCollider", "fields": {"size": [20000, 2, 20000]}}]},
  {"name": "Player", "tag": "Player", "prefab": "PlayerJet", "transform": {"position": [0, 400, 0]}},
  {"name": "Target", "prefab": "EnemyJet", "transform": {"position": [0, 400, 250]},
   "components": [{"type": "AIController", "enabled": false}]},
  {"name": "Diver", "prefab": "EnemyJet", "transform": {"position": [600, 60, 0], "euler": [60, 0, 0]},
   "components": [{"type": "AIController", "enabled": false}]}]})";

}  // namespace

TEST(KillCredit, PlayersMissileKillCountsAndACrashIntoSceneryDoesNot) {
  testing_support::TestWorld t;
  t.load(kRange);
  auto& mission = *t.find("Mission")->GetComponent<ai_test::MissionFixture>();
  engine::Ref<engine::GameObject> target(t.find("Target"));
  engine::Ref<engine::GameObject> diver(t.find("Diver"));
  auto* weapons = t.find("Player")->GetComponent<TolmWeaponSystem::WeaponController>();

  t.seconds(3);  // the diver reaches the ground first
  EXPECT_FALSE(diver);
  EXPECT_EQ(mission.kills, 0);
  ASSERT_TRUE(target);

  for (int frame = 0; frame < 60 * 15 && target; ++frame) {
    weapons->LaunchWeapon(1);  // the seeker missile rack
    t.frames(1);
  }
  EXPECT_FALSE(target);
  EXPECT_EQ(mission.kills, 1);
  EXPECT_EQ(mission.text, "1 / 1");
}
