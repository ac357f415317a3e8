// Target registry: first-request rule, refresh of requested tags only, the holder, BattleCenter.
#include <gtest/gtest.h>

#include "ai/AIFinderPool.h"
#include "ai/BattleCenter.h"
#include "ai/Corvane.h"
#include "support/TestWorld.h"

using CorvaneKit::AIFinderPool;
using CorvaneKit::Corvane;
using CorvaneKit::TargetCollector;

namespace {

// Two Player objects, one Enemy and one Tank give the tags different list sizes. The object named
// AIManager carries the registry, and pool() looks it up by that name.
const char* kScene = R"({"objects": [
  {"name": "AIManager", "components": [{"type": "AIFinderPool"}]},
  {"name": "P1", "tag": "Player"},
  {"name": "P2", "tag": "Player"},
  {"name": "E1", "tag": "Enemy"},
  {"name": "T1", "tag": "Tank"}]})";

// By the time a test body runs, one frame has passed, so the registry has started but no tag has
// been requested yet.
struct RegistryWorld : testing_support::TestWorld {
  RegistryWorld() {
    load(kScene);
    frames(1);  // the registry's start sets the holder
  }
  // The component is looked up on every call and dereferenced without a check, so a scene loaded
  // here must keep an object named AIManager with an AIFinderPool.
  AIFinderPool& pool() { return *find("AIManager")->GetComponent<AIFinderPool>(); }
};

}  // namespace

TEST(TargetRegistry, FirstRequestOnlyRegistersThenSnapshotThenRefresh) {
  RegistryWorld t;
  ASSERT_TRUE(Corvane::AIPool);
  EXPECT_EQ(Corvane::AIPool.get(), &t.pool());

  // Null here doesn't mean that nothing was found: the first request for a tag returns null even
  // though two players exist, and the list is filled behind it. A caller has to ask again to get
  // it.
  EXPECT_EQ(t.pool().FindTargetTag("Player"), nullptr);
  ASSERT_EQ(t.pool().TargetList.count("Player"), 1u);
  // The reference is kept across frames on purpose. The entry must be refreshed in place and not
  // replaced, which the pointer comparison after the second request confirms.
  const auto& collector = *t.pool().TargetList.at("Player");
  EXPECT_EQ(collector.Targets.size(), 2u);  // searched at the first request
  EXPECT_FALSE(collector.IsActive);

  // Nobody asked since: a newcomer stays missing through the registry's tick.
  t.world.CreateObject("P3")->setTag("Player");
  t.frames(1);
  EXPECT_EQ(collector.Targets.size(), 2u);

  // This second request marks the entry active, so the next tick searches again and finds P1, P2
  // and P3. That tick also clears the mark, so one request pays for one refresh.
  TargetCollector* got = t.pool().FindTargetTag("Player");
  ASSERT_EQ(got, &collector);
  EXPECT_TRUE(got->IsActive);
  EXPECT_EQ(got->Targets.size(), 2u);  // the old snapshot is handed out unchanged
  t.frames(1);
  EXPECT_EQ(got->Targets.size(), 3u);
  EXPECT_FALSE(got->IsActive);
  EXPECT_EQ(t.pool().TargetTypeCount, 1);
}

// The count is a high-water mark of tags refreshed in one tick: 3 after the first round, still 3
// after a tick that refreshes only Enemy, and still 3 after an idle tick that refreshes none.
TEST(TargetRegistry, TargetTypeCountKeepsTheLargestRefresh) {
  RegistryWorld t;
  for (const char* tag : {"Player", "Enemy", "Tank"}) t.pool().FindTargetTag(tag);  // register
  // The loop above only registered the tags, so these calls are the ones that mark entries for
  // refresh. Player is asked for twice, yet the total must be 3, not 4.
  for (const char* tag : {"Player", "Player", "Enemy", "Tank"}) t.pool().FindTargetTag(tag);
  t.frames(1);
  EXPECT_EQ(t.pool().TargetTypeCount, 3);  // two requests of one tag refresh it once
  t.pool().FindTargetTag("Enemy");
  t.frames(1);
  EXPECT_EQ(t.pool().TargetTypeCount, 3);
  t.frames(1);
  EXPECT_EQ(t.pool().TargetTypeCount, 3);
}

TEST(TargetRegistry, DestroyedTargetStaysInTheSnapshotAndReadsAbsent) {
  RegistryWorld t;
  t.pool().FindTargetTag("Enemy");
  // E1 is already in the list from the first request. Nobody asks again before the next tick, so
  // the list isn't rebuilt and keeps a dead entry that tests false. Users of a list must therefore
  // check each entry.
  engine::Destroy(t.find("E1"));
  t.frames(1);
  TargetCollector* got = t.pool().FindTargetTag("Enemy");
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->Targets.size(), 1u);
  EXPECT_FALSE(got->Targets[0]);
  t.frames(1);
  EXPECT_TRUE(got->Targets.empty());
}

TEST(TargetRegistry, UnknownTagGivesAnEmptyList) {
  RegistryWorld t;
  // This null comes from the first-request rule, not from the tag being unknown. From the second
  // request on, an unknown tag yields a real but empty collector, so null and empty mean different
  // things.
  EXPECT_EQ(t.pool().FindTargetTag("Nobody"), nullptr);
  TargetCollector* got = t.pool().FindTargetTag("Nobody");
  ASSERT_NE(got, nullptr);
  EXPECT_TRUE(got->Targets.empty());
}

TEST(TargetRegistry, InactiveObjectsAreNotListed) {
  RegistryWorld t;
  // P2 has to be switched off before the first request, because that request does the search and
  // the second hands out the same snapshot.
  t.find("P2")->SetActive(false);
  t.pool().FindTargetTag("Player");
  TargetCollector* got = t.pool().FindTargetTag("Player");
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->Targets.size(), 1u);
  EXPECT_EQ(got->Targets[0].get(), t.find("P1"));
}

TEST(TargetRegistry, HolderPointsToTheLastStartedRegistryAndReadsAbsentOnceItIsGone) {
  RegistryWorld t;
  // Loading adds to the running world, so two registries exist now. The frame that follows lets
  // the second one start and take over the holder.
  t.load(R"({"objects": [{"name": "Second", "components": [{"type": "AIFinderPool"}]}]})");
  t.frames(1);
  EXPECT_EQ(Corvane::AIPool.get(), t.find("Second")->GetComponent<AIFinderPool>());
  engine::Destroy(t.find("Second"));
  t.frames(1);
  EXPECT_FALSE(Corvane::AIPool);  // not re-pointed to the first one
}

TEST(TargetRegistry, HolderFromAnEarlierWorldReadsAbsent) {
  { RegistryWorld first; }
  // This world has no registry of its own, so whatever the holder still refers to can only stem
  // from the world destroyed just above.
  testing_support::TestWorld t;
  t.load(R"({"objects": [{"name": "X", "tag": "Player"}]})");
  t.frames(1);
  EXPECT_FALSE(Corvane::AIPool);
}

// A gives no fields and shows the default of true, while B shows that scene data can turn it off.
TEST(BattleCenter, DefaultsAndSceneOverride) {
  testing_support::TestWorld t;
  t.load(R"({"objects": [
    {"name": "A", "components": [{"type": "BattleCenter"}]},
    {"name": "B", "components": [{"type": "BattleCenter", "fields": {"FixedFloor": false}}]}]})");
  EXPECT_TRUE(t.find("A")->GetComponent<CorvaneKit::BattleCenter>()->FixedFloor);
  EXPECT_FALSE(t.find("B")->GetComponent<CorvaneKit::BattleCenter>()->FixedFloor);
}
