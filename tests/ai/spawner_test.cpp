// Enemy spawner: interval, count by tag, the placement grid, the tag given to clones; the marker.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ai/EnemySpawner.h"
#include "engine/visual/MeshRenderer.h"
#include "support/TestWorld.h"

using CorvaneKit::EnemySpawner;

namespace {

// A spawner object, inactive until the test switches it on, cloning the template "Drone".
struct SpawnWorld : testing_support::TestWorld {
  // The template carries no enemy tag, so a clone found under "Enemy" got that tag from the
  // spawner. The extra objects go in front of the spawner in the JSON list, so that text must end
  // with a comma.
  explicit SpawnWorld(const std::string& fields = "{}", const std::string& extra = "") {
    engine::GameObject* drone = world.CreateTemplate("Drone");
    drone->setTag("Untagged");
    load(R"({"objects": [)" + extra +
         R"({"name": "Spawn", "active": false, "transform": {"position": [100, 50, -20]},
              "components": [{"type": "EnemySpawner", "fields": )" + fields + R"(}]}]})");
    for (engine::GameObject* g : world.objects())  // the search by name skips inactive objects
      if (g->name == "Spawn") spawner = g;
    spawner->GetComponent<EnemySpawner>()->Objectman = {world.FindTemplate("Drone")};
  }
  int count(const char* tag = "Enemy") { return static_cast<int>(world.FindGameObjectsWithTag(tag).size()); }
  engine::GameObject* spawner = nullptr;
};

}  // namespace

// Checks either side of the interval: none at 2.9 s, one at 3.1 s, two at 6.1 s. The last 60 s
// would have room for 20 more, so stopping at 10 is the work of the limit.
TEST(EnemySpawner, FirstCloneThreeSecondsAfterActivationThenOneEveryThreeUntilTen) {
  SpawnWorld t;
  t.seconds(2);  // time before activation does not count
  t.spawner->SetActive(true);
  t.seconds(2.9);
  EXPECT_EQ(t.count(), 0);
  t.seconds(0.2);
  EXPECT_EQ(t.count(), 1);
  t.seconds(3);
  EXPECT_EQ(t.count(), 2);
  t.seconds(60);
  EXPECT_EQ(t.count(), 10);
}

TEST(EnemySpawner, ReplacesAKilledEnemyAtTheNextFrame) {
  SpawnWorld t;
  t.spawner->SetActive(true);
  t.seconds(40);
  ASSERT_EQ(t.count(), 10);
  // Leaves the interval long expired while the count is full, so the replacement needs no further
  // wait.
  t.seconds(60);
  ASSERT_EQ(t.count(), 10);
  // The number of living enemies returns to 10 and cannot show how many were made, so the total of
  // created objects is compared as well.
  const uint64_t created = t.world.objectsCreated();
  engine::Destroy(t.world.FindGameObjectsWithTag("Enemy").front());
  t.frames(1);  // searches skip an object pending destruction: the gap is filled in this tick
  EXPECT_EQ(t.world.objectsCreated(), created + 1);
  EXPECT_EQ(t.count(), 10);
  t.seconds(10);
  EXPECT_EQ(t.world.objectsCreated(), created + 1);
}

// The two placed enemies leave room for one clone, although 20 s would allow several. The object
// tagged "Player" does not count.
TEST(EnemySpawner, CountsHandPlacedObjectsWithItsTag) {
  SpawnWorld t(R"({"enemyCount": 3})",
               R"({"name": "Hand1", "tag": "Enemy"}, {"name": "Hand2", "tag": "Enemy"}, {"name": "Other", "tag": "Player"},)");
  t.spawner->SetActive(true);
  t.seconds(20);
  EXPECT_EQ(t.count(), 3);
}

struct GridCase {
  int radius;
  int lo, hi;  // whole-unit offsets, inclusive
};

class SpawnerGrid : public ::testing::TestWithParam<GridCase> {};

// With no interval and a limit far above the 400 frames, neither holds the spawner back, and over
// 300 positions are enough for both ends of the range to turn up on each axis.
TEST_P(SpawnerGrid, ClonesLieOnTheGridAtTheSpawnersHeightFacingForward) {
  const GridCase c = GetParam();
  SpawnWorld t(R"({"timeSpawn": 0, "enemyCount": 1000, "radius": )" + std::to_string(c.radius) + "}");
  t.spawner->SetActive(true);
  t.frames(400);
  auto clones = t.world.FindGameObjectsWithTag("Enemy");
  ASSERT_GT(clones.size(), 300u);
  // The minimum starts far above and the maximum far below the possible offsets, so the first
  // clone replaces both.
  int minX = 1 << 20, maxX = -(1 << 20), minZ = minX, maxZ = maxX;
  for (engine::GameObject* g : clones) {
    engine::Vector3 off = g->transform().position() - engine::Vector3(100, 50, -20);
    EXPECT_EQ(off.y, 0.0f);
    EXPECT_EQ(off.x, std::round(off.x));
    EXPECT_EQ(off.z, std::round(off.z));
    EXPECT_EQ(g->transform().rotation(), engine::Quaternion::identity());
    minX = std::min(minX, static_cast<int>(off.x));
    maxX = std::max(maxX, static_cast<int>(off.x));
    minZ = std::min(minZ, static_cast<int>(off.z));
    maxZ = std::max(maxZ, static_cast<int>(off.z));
  }
  EXPECT_EQ(minX, c.lo);
  EXPECT_EQ(maxX, c.hi);
  EXPECT_EQ(minZ, c.lo);
  EXPECT_EQ(maxZ, c.hi);
}

// Offsets are whole numbers from -radius up to but not including radius: 10 gives -10 to 9, and 1
// gives -1 and 0. Radius 0 puts every clone on the spawner itself.
INSTANTIATE_TEST_SUITE_P(Radius, SpawnerGrid, ::testing::Values(GridCase{10, -10, 9}, GridCase{0, 0, 0}, GridCase{1, -1, 0}));

TEST(EnemySpawner, DisablingStopsAtOnceAndKeepsTheSpawned) {
  SpawnWorld t(R"({"timeSpawn": 0, "enemyCount": 100})");
  t.spawner->SetActive(true);
  t.frames(5);
  int n = t.count();
  EXPECT_GT(n, 0);
  // Switches off the spawner component while its object stays active. The limit of 100 is far from
  // reached, so only this can stop the spawning.
  t.spawner->GetComponent<EnemySpawner>()->Enabled = false;
  t.frames(30);
  EXPECT_EQ(t.count(), n);
}

// The template is tagged "Enemy" here, yet the count under that tag is 0: the clones were
// retagged, and the tag search does not return the template.
TEST(EnemySpawner, ClonesTakeTheSpawnersTagWhateverTheTemplateCarries) {
  SpawnWorld t(R"({"Tag": "Raider", "timeSpawn": 0, "enemyCount": 2})");
  t.world.FindTemplate("Drone")->setTag("Enemy");
  t.spawner->SetActive(true);
  t.frames(10);
  EXPECT_EQ(t.count("Raider"), 2);
  EXPECT_EQ(t.count("Enemy"), 0);
}

TEST(EnemySpawner, DeactivationPausesAndReactivationKeepsTheOldTimer) {
  SpawnWorld t;
  t.spawner->SetActive(true);
  t.seconds(2);
  t.spawner->SetActive(false);
  t.seconds(5);
  EXPECT_EQ(t.count(), 0);
  t.spawner->SetActive(true);
  t.frames(1);  // the timer dates from the first activation: 7 s have passed
  EXPECT_EQ(t.count(), 1);
}

// With no interval to wait for, each frame is a chance to spawn; an empty list must be passed over
// without a log line.
TEST(EnemySpawner, EmptyTemplateListSpawnsNothing) {
  SpawnWorld t(R"({"timeSpawn": 0})");
  t.spawner->GetComponent<EnemySpawner>()->Objectman.clear();
  t.spawner->SetActive(true);
  t.frames(30);
  EXPECT_EQ(t.count(), 0);
  EXPECT_EQ(t.world.log.total(), 0);
}

TEST(EnemySpawner, TemplatesFromSceneData) {
  testing_support::TestWorld t;
  // Created before the load, so that the "prefab:Drone" entry has a template to refer to. The list
  // then holds that template itself, as the pointer comparison shows.
  t.world.CreateTemplate("Drone");
  t.load(R"({"objects": [{"name": "S", "components": [{"type": "EnemySpawner",
      "fields": {"Objectman": ["prefab:Drone"], "timeSpawn": 0.5, "enemyCount": 2, "radius": 3, "Tag": "Enemy"}}]}]})");
  auto* s = t.find("S")->GetComponent<EnemySpawner>();
  ASSERT_EQ(s->Objectman.size(), 1u);
  EXPECT_EQ(s->Objectman[0].get(), t.world.FindTemplate("Drone"));
  t.seconds(3);
  EXPECT_EQ(t.world.FindGameObjectsWithTag("Enemy").size(), 2u);
}

// The marker is still visible after loading and hidden once the first frame has run. "Bare" has no
// mesh, so the behaviour must also start without one.
TEST(Spawner, HidesItsMarkerMeshAtStart) {
  testing_support::TestWorld t;
  t.load(R"({"objects": [{"name": "M", "components": [{"type": "MeshRenderer", "fields": {"mesh": "cube"}},
                                                   {"type": "Spawner"}]},
                         {"name": "Bare", "components": [{"type": "Spawner"}]}]})");
  EXPECT_TRUE(t.find("M")->GetComponent<engine::MeshRenderer>()->enabled);
  t.frames(1);
  EXPECT_FALSE(t.find("M")->GetComponent<engine::MeshRenderer>()->enabled);
}
