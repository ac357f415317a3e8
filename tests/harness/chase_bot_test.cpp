// The chase bot plays through the touch zones and the weapon button: it turns toward the nearest
// enemy and fires its missiles only when that enemy is near the nose and within reach.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "flight/FlightSystem.h"
#include "harness/ChaseBot.h"
#include "harness/NoviceBot.h"
#include "support/TestWorld.h"
#include "weapons/WeaponLauncher.h"

namespace {

template <class Bot = CorvaneKit::ChaseBot>
struct BotFlight {
  testing_support::TestWorld t{1280, 720};
  Bot bot;
  engine::GameObject* jet;
  engine::GameObject* enemy = nullptr;

  explicit BotFlight(const std::string& enemyAt) {
    std::string enemyJson = enemyAt.empty() ? "" :
      R"(,{"name":"Bandit","tag":"Enemy","transform":{"position":)" + enemyAt + "}}";
    t.load(R"({"settings":{"gravity":[0,-9.81,0]},"objects":[{"name":"Player","tag":"Player","prefab":"PlayerJet",
      "transform":{"position":[0,800,0]}})" + enemyJson + "]}");
    jet = t.find("Player");
    enemy = t.find("Bandit");
  }
  /// Runs the bot; returns in how many of the frames its fire finger rested.
  int seconds(double s) {
    int firing = 0;
    for (int i = 0; i < static_cast<int>(s * 60); ++i) {
      bot.feed(t.world, t.world.input());
      t.world.frame(testing_support::TestWorld::kFrame);
      for (const engine::Touch& touch : t.world.input().touches())
        if (touch.position.x > 640) ++firing;
    }
    return firing;
  }
  int shots() {
    auto* gun = t.find("Player/MissileRack")->GetComponent<TolmWeaponSystem::WeaponLauncher>();
    return gun->AmmoMax - gun->Ammo;
  }
  float degreesOffNose() {
    engine::Vector3 to = (enemy->transform().position() - jet->transform().position()).normalized();
    return std::acos(std::clamp(engine::Vector3::Dot(to, jet->transform().forward()), -1.0f, 1.0f)) * 57.2958f;
  }
};

TEST(ChaseBot, FiresAtAnEnemyOnTheNoseAndNotIntoEmptySky) {
  BotFlight<> ahead("[0,800,500]");
  ahead.seconds(1.5);
  EXPECT_GE(ahead.shots(), 1);  // a missile

  BotFlight<> far("[0,800,3000]");  // on the nose but out of the missiles' reach
  far.seconds(1.5);
  EXPECT_EQ(far.shots(), 0);

  BotFlight<> empty("");
  empty.seconds(3);
  EXPECT_EQ(empty.shots(), 0);
  EXPECT_GT(empty.jet->transform().up().y, 0.9f);  // nothing to chase: it flies level
}

TEST(ChaseBot, TurnsTowardAnEnemyBesideOrBehind) {
  for (const char* where : {"[1500,800,0]", "[-1500,900,0]", "[0,800,-1500]"}) {
    SCOPED_TRACE(where);
    BotFlight<> f(where);
    const float before = f.degreesOffNose();
    f.seconds(12);
    EXPECT_LT(f.degreesOffNose(), 25.0f) << "from " << before;
    EXPECT_GT(f.jet->transform().position().y, 300.0f);
  }
}

// The novice is the chase bot with a person's limits.
TEST(NoviceBot, ReactsLateFiresInBurstsAndChasesOnlyWhatTheScreenShows) {
  // An enemy on the nose: the chase bot fires at once, the novice only after its reaction time,
  // and then in bursts (its finger lifts between them).
  BotFlight<> chase("[0,800,400]");
  BotFlight<CorvaneKit::NoviceBot> novice("[0,800,400]");
  EXPECT_GT(chase.seconds(0.25), 0);
  EXPECT_EQ(novice.seconds(0.25), 0);
  const int frames = 4 * 60, firing = novice.seconds(4);
  EXPECT_GT(firing, frames / 4);
  EXPECT_LT(firing, frames * 3 / 4);

  // Far behind, with nothing to show it (no camera, beyond the radar's reach): the chase bot
  // turns after it, the novice flies on.
  BotFlight<> seen("[0,800,-3000]");
  BotFlight<CorvaneKit::NoviceBot> unseen("[0,800,-3000]");
  seen.seconds(8);
  unseen.seconds(8);
  EXPECT_LT(seen.degreesOffNose(), 90.0f);
  EXPECT_GT(unseen.degreesOffNose(), 150.0f);
}

}  // namespace
