// Aircraft contact hook (crash, landing) and death hooks (kill credit).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MissionFixture.h"
#include "flight/EnemyDead.h"
#include "flight/FlightOnHit.h"
#include "flight/FlightSystem.h"
#include "engine/audio/Audio.h"
#include "support/RenderStep.h"
#include "support/TestWorld.h"
#include "weapons/DamageManager.h"
#include "weapons/DamagePack.h"

using ai_test::MissionFixture;
using engine::Vector3;

namespace {

// Counts what reaches the aircraft's root by message.
class HitProbe : public engine::Behaviour {
 public:
  // The names are the messages the probe answers to. ApplyDamage is bound in its int form, which
  // is the one a crash sends.
  static void Reflect(engine::Fields<HitProbe>& f) {
    f.Method<int>("ApplyDamage", &HitProbe::ApplyDamage);
    f.Method("Landing", &HitProbe::Landing);
  }
  void ApplyDamage(int d) { hits.push_back(d); }
  void Landing() { ++landings; }
  std::vector<int> hits;
  int landings = 0;
};
CORVANE_COMPONENT(HitProbe)

// A box body dropped onto a ground slab with the given tag; the hook sits on the body's child
// "Hull", which carries the collider, so the messages must travel to the root.
struct DropWorld : testing_support::TestWorld {
  // The slab is 1 high and centred at -0.5, so its top lies at y = 0 and the body starts above it
  // and falls. hookFields is spliced in as a complete JSON object, so "{}" leaves the hook at its
  // defaults.
  DropWorld(const std::string& groundTag, const std::string& hookFields) {
    load(R"({"objects": [
      {"name": "Ground", "tag": ")" + groundTag + R"(", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "fields": {"size": [50, 1, 50]}}]},
      {"name": "Jet", "transform": {"position": [0, 1.5, 0]}, "components": [{"type": "Rigidbody"}, {"type": "HitProbe"}],
       "children": [{"name": "Hull", "components": [{"type": "BoxCollider"}, {"type": "FlightOnHit", "fields": )" + hookFields + R"(}]}]}]})");
  }
  HitProbe& probe() { return *find("Jet")->GetComponent<HitProbe>(); }
  std::vector<std::string> sounds;
  // Copies the names of positional sounds out of the audio queue at each render step. It is
  // declared after sounds because its callback writes there: the vector must exist before the
  // callback and outlive it.
  testing_support::RenderStep soundLog{world, [this] {
    for (auto& e : world.slot<engine::AudioQueue>().events())
      if (e.kind == engine::AudioEvent::Kind::PlayAtPoint) sounds.push_back(e.clip.name);
  }};
};

}  // namespace

// One row gives the ground tag, the hook's fields, the exact list of damage values expected at the
// root, and whether Landing is expected.
struct ContactCase {
  const char* name;
  const char* groundTag;
  const char* hook;
  std::vector<int> hits;
  bool lands;
};

class FlightOnHitContacts : public ::testing::TestWithParam<ContactCase> {};

// The first second covers the fall, whose length in steps does not matter. The second one is
// measured with the body at rest, by the growth of the landing count against the growth of the
// physics step count.
TEST_P(FlightOnHitContacts, CrashNeedsATagFromTheListAndNotTheAirport) {
  const ContactCase& c = GetParam();
  DropWorld t(c.groundTag, c.hook);
  t.seconds(1);  // fallen and at rest
  const int landed = t.probe().landings;
  const long long steps = t.world.time.fixedStepCount;
  t.seconds(1);
  // The list covers the full two seconds, so a single entry also shows that a crash is sent once,
  // although the body stays in contact with the ground.
  EXPECT_EQ(t.probe().hits, c.hits);
  if (c.lands) {
    EXPECT_GT(landed, 0);
    EXPECT_EQ(t.probe().landings - landed, t.world.time.fixedStepCount - steps);  // once per physics step
  } else {
    EXPECT_EQ(t.probe().landings, 0);
  }
}

// With default fields "Scene" is a crash tag and "Airport" is the landing tag. When a tag is both
// in the list and the airport's, landing wins and no damage is sent. A tag that is neither, such
// as "Enemy", causes nothing.
INSTANTIATE_TEST_SUITE_P(
    Tags, FlightOnHitContacts,
    ::testing::Values(ContactCase{"sceneCrashes", "Scene", "{}", {100}, false},
                      ContactCase{"airportLands", "Airport", "{}", {}, true},
                      ContactCase{"airportInListStillLands", "Airport", R"({"Tag": ["Scene", "Airport"]})", {}, true},
                      ContactCase{"enemyIsNoCrash", "Enemy", "{}", {}, false},
                      ContactCase{"emptyListNeverCrashes", "Scene", R"({"Tag": []})", {}, false},
                      ContactCase{"ownDamage", "Rock", R"({"Tag": ["Scene", "Rock"], "Damage": 35})", {35}, false},
                      ContactCase{"ownAirportTag", "Strip", R"({"AirportTag": "Strip"})", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The clip is chosen among the two, so either name passes; what is fixed is that exactly one plays
// for the one crash, however long the contact lasts.
TEST(FlightOnHit, CrashPlaysOneOfItsSoundsAtTheHooksPosition) {
  DropWorld t("Scene", R"({"SoundOnHit": ["explosion", "cannon"]})");
  t.seconds(2);
  ASSERT_EQ(t.sounds.size(), 1u);
  EXPECT_TRUE(t.sounds[0] == "explosion" || t.sounds[0] == "cannon");
}

TEST(FlightOnHit, CrashWithoutSoundsStillDamages) {
  DropWorld t("Scene", "{}");
  t.seconds(2);
  EXPECT_TRUE(t.sounds.empty());
  EXPECT_EQ(t.probe().hits, std::vector<int>{100});
}

// The default crash sends 100, which uses up the default hit points in one contact, so the search
// by name no longer finds the jet.
TEST(FlightOnHit, DefaultCrashDestroysAnAircraftWithDefaultHitPoints) {
  testing_support::TestWorld t;
  t.load(R"({"objects": [
    {"name": "Ground", "tag": "Scene", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "fields": {"size": [50, 1, 50]}}]},
    {"name": "Jet", "transform": {"position": [0, 1.5, 0]}, "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"},
      {"type": "DamageManager"}, {"type": "FlightOnHit"}]}]})");
  t.seconds(2);
  EXPECT_EQ(t.find("Jet"), nullptr);
}

// Levels place aircraft inside groups and start anchors; the crash still reaches the aircraft.
TEST(FlightOnHit, CrashOfAnAircraftInsideAGroupReachesItsHitPoints) {
  testing_support::TestWorld t;
  t.load(R"({"objects": [
    {"name": "Ground", "tag": "Scene", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "fields": {"size": [50, 1, 50]}}]},
    {"name": "Wing", "children": [
      {"name": "Jet", "transform": {"position": [0, 1.5, 0]}, "components": [{"type": "Rigidbody"}, {"type": "DamageManager", "fields": {"HP": 100}}],
       "children": [{"name": "Hull", "components": [{"type": "BoxCollider"}, {"type": "FlightOnHit", "fields": {"Damage": 30}}]}]}]}]})");
  t.seconds(2);
  // One hit of 30 from 100 leaves 70. A message sent to the topmost object, "Wing", would leave
  // the hit points at 100, since the holder sits on "Jet".
  EXPECT_EQ(t.find("Jet")->GetComponent<TolmWeaponSystem::DamageManager>()->HP, 70);
}

namespace {

// A mission fixture at kill 2 of level index 4, the player with its marker, a second enemy, and
// the enemy under test with the flight model and the enemy death hook.
struct KillWorld : testing_support::TestWorld {
  // Without a mission the fixture object is left out of the scene, so the death hook runs with no
  // mission status registered.
  explicit KillWorld(bool mission = true) {
    std::string m = mission ? R"({"name": "Mission", "components": [{"type": "MissionFixture", "fields": {"Enemieskilled": 2, "levelselected": 4}}]},)" : "";
    load(R"({"objects": [)" + m + R"(
      {"name": "Player", "tag": "Player", "components": [{"type": "PlayerManager"}]},
      {"name": "Wingman", "tag": "Enemy"},
      {"name": "Enemy", "tag": "Enemy", "components": [{"type": "FlightSystem"}, {"type": "EnemyDead"}]}]})");
    frames(1);
    enemy = find("Enemy");
  }
  engine::GameObject* enemy = nullptr;  ///< kept: the search skips it once it is dying
  // A weapon hit: the pack carries its owner, which is what the death hook needs to credit a kill.
  void pack(int damage, engine::GameObject* owner) {
    enemy->SendMessage("ApplyDamage", TolmWeaponSystem::DamagePack{damage, owner},
                               engine::SendMessageOptions::DontRequireReceiver);
  }
  // A scenery hit: the same message name with a bare int, so it names no owner.
  void crash(int damage) {
    enemy->SendMessage("ApplyDamage", damage, engine::SendMessageOptions::DontRequireReceiver);
  }
  MissionFixture& mission() { return *find("Mission")->GetComponent<MissionFixture>(); }
};

}  // namespace

// The kill is counted inside the hit itself, before a frame passes: 2 becomes 3. The total in the
// text is the level index plus one, so index 4 reads "3 / 5". The object itself is gone a frame
// later.
TEST(EnemyDead, KillByThePlayerRaisesTheCountAndRewritesTheText) {
  KillWorld t;
  t.pack(100, t.find("Player"));
  EXPECT_EQ(t.mission().kills, 3);
  EXPECT_EQ(t.mission().text, "3 / 5");
  t.frames(1);
  EXPECT_EQ(t.find("Enemy"), nullptr);
}

// expectedKills is the absolute count. The fixture starts at 2, so 3 means the kill was credited
// and 2 means it was not.
struct CreditCase {
  const char* name;
  int expectedKills;
};

class EnemyDeadCredit : public ::testing::TestWithParam<CreditCase> {};

// The case name selects the sequence of hits, so a new row in the table needs a branch of the same
// name here; without one no hit is sent and the count stays at 2.
TEST_P(EnemyDeadCredit, OnlyALastPackHitFromThePlayerCounts) {
  KillWorld t;
  const std::string c = GetParam().name;
  if (c == "enemyKills") {
    t.pack(100, t.find("Wingman"));
  } else if (c == "playerHitThenEnemyKills") {
    // The first 50 must leave the enemy alive, or the player would be credited. The second pack
    // replaces the player as last hitter, and that hit kills.
    t.pack(50, t.find("Player"));
    t.pack(50, t.find("Wingman"));
  } else if (c == "crashWithoutPackHit") {
    t.crash(100);
  } else if (c == "playerHitThenCrash") {
    // The crash names no owner and does not clear the earlier one, so the player's pack is still
    // the last and the kill counts.
    t.pack(30, t.find("Player"));
    t.crash(100);
  } else if (c == "enemyHitThenCrash") {
    t.pack(30, t.find("Wingman"));
    t.crash(100);
  } else if (c == "ownerGoneBeforeDeath") {
    // The frame lets the destruction of the player finish, so at the moment of death the
    // remembered owner no longer exists and nobody is credited.
    t.pack(30, t.find("Player"));
    engine::Destroy(t.find("Player"));
    t.frames(1);
    t.crash(100);
  } else if (c == "ownerless") {
    t.pack(100, nullptr);
  } else if (c == "secondHitSameFrame") {
    // The first pack kills and is credited. The second reaches an enemy that is already dying and
    // must not count again: 3, not 4.
    t.pack(100, t.find("Player"));
    t.pack(100, t.find("Player"));
  }
  EXPECT_EQ(t.mission().kills, GetParam().expectedKills);
}

INSTANTIATE_TEST_SUITE_P(Deaths, EnemyDeadCredit,
                         ::testing::Values(CreditCase{"enemyKills", 2}, CreditCase{"playerHitThenEnemyKills", 2},
                                           CreditCase{"crashWithoutPackHit", 2}, CreditCase{"playerHitThenCrash", 3},
                                           CreditCase{"enemyHitThenCrash", 2}, CreditCase{"ownerGoneBeforeDeath", 2},
                                           CreditCase{"ownerless", 2}, CreditCase{"secondHitSameFrame", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hook must cope with no mission status: the enemy still dies and the log stays empty.
TEST(EnemyDead, WithoutAMissionTheKillIsDroppedQuietly) {
  KillWorld t(false);
  t.pack(100, t.find("Player"));
  t.frames(1);
  EXPECT_EQ(t.find("Enemy"), nullptr);
  EXPECT_EQ(t.world.log.total(), 0);
}

// The player is given as the owner of its own fatal hit, the one case in which an enemy hook would
// credit a kill. The count must stay at 2.
TEST(PlayerDead, DeathOfThePlayersAircraftCreditsNothing) {
  testing_support::TestWorld t;
  t.load(R"({"objects": [
    {"name": "Mission", "components": [{"type": "MissionFixture", "fields": {"Enemieskilled": 2}}]},
    {"name": "Player", "tag": "Player", "components": [{"type": "FlightSystem"}, {"type": "PlayerManager"}, {"type": "PlayerDead"}]}]})");
  t.frames(1);
  t.find("Player")->SendMessage("ApplyDamage", TolmWeaponSystem::DamagePack{100, t.find("Player")},
                                engine::SendMessageOptions::DontRequireReceiver);
  auto& m = *t.find("Mission")->GetComponent<MissionFixture>();
  EXPECT_EQ(m.kills, 2);
  EXPECT_TRUE(m.failed);  // the hit-point holder's fail flag, not the hook
  EXPECT_EQ(t.world.log.total(), 0);
}
