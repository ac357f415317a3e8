// The player's aircraft and its weapon templates: each weapon fires, hits and retires as a player
// would see it at flying speed.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/visual/LineRenderer.h"
#include "WeaponsTestKit.h"
#include "engine/gui/Gui.h"
#include "engine/physics/Rigidbody.h"
#include "weapons/Damage.h"
#include "weapons/DamageManager.h"
#include "weapons/MoverBullet.h"
#include "weapons/MoverMissile.h"
#include "weapons/ObjectPool.h"
#include "weapons/RayShoot.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"
#include "weapons/WeaponSystem.h"

using namespace TolmWeaponSystem;
using engine::Vector3;
using testing_support::TestWorld;
using weapons_test::countNamed;

namespace {

struct Sortie {
  TestWorld t;
  WeaponController* weapons = nullptr;
  explicit Sortie(const std::string& extraObjects = "") {
    t.load(R"({"settings":{"gravity":[0,-9.81,0]},"objects":[{"name":"Pool","prefab":"PoolManager"},
        {"name":"Player","tag":"Player","prefab":"PlayerJet","transform":{"position":[0,300,0]}})" +
           extraObjects + "]}");
    weapons = t.find("Player")->GetComponent<WeaponController>();
  }
  /// Fires the given weapon every frame for `seconds`, as the player control or an AI would.
  void fire(int index, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      weapons->LaunchWeapon(index);
      t.frames(1);
    }
  }
  engine::Rigidbody& body() { return *t.find("Player")->GetComponent<engine::Rigidbody>(); }
};

std::string drone(const std::string& name, Vector3 p, int hp) {
  return R"(,{"name":")" + name + R"(","tag":"Enemy","transform":{"position":[)" + std::to_string(p.x) + "," +
         std::to_string(p.y) + "," + std::to_string(p.z) + R"(]},"components":[{"type":"BoxCollider","fields":{"size":[12,12,12]}},
         {"type":"DamageManager","fields":{"HP":)" + std::to_string(hp) + R"(,"Effect":"prefab:Explosion"}}]})";
}

}  // namespace

TEST(PlayerJet, CarriesCannonMissilesAndRayGunInThatOrder) {
  Sortie s;
  ASSERT_EQ(s.weapons->WeaponLists.size(), 3u);
  WeaponLauncher& cannon = *s.weapons->WeaponLists[0];
  WeaponLauncher& rack = *s.weapons->WeaponLists[1];
  WeaponLauncher& ray = *s.weapons->WeaponLists[2];
  EXPECT_EQ(cannon.gameObject().name, "Cannon");
  ASSERT_TRUE(cannon.Missile);
  EXPECT_TRUE(cannon.Missile->GetComponent<MoverBullet>());
  EXPECT_TRUE(cannon.Missile->GetComponent<ObjectPool>());
  ASSERT_TRUE(cannon.Missile->GetComponent<Damage>());
  EXPECT_FALSE(cannon.Missile->GetComponent<Damage>()->Explosive);
  EXPECT_TRUE(rack.Seeker);
  ASSERT_TRUE(rack.Missile);
  EXPECT_TRUE(rack.Missile->GetComponent<MoverMissile>());
  EXPECT_TRUE(rack.Missile->GetComponent<ObjectPool>());
  EXPECT_TRUE(rack.Missile->GetComponent<Damage>()->Explosive);
  ASSERT_TRUE(ray.Missile);
  EXPECT_TRUE(ray.Missile->GetComponent<RayShoot>()->Trail);
  EXPECT_EQ(cannon.Owner.get(), nullptr);  // taken from the hierarchy before the first frame
  s.t.frames(1);
  EXPECT_EQ(cannon.Owner.get(), s.t.find("Player"));
  EXPECT_TRUE(cannon.OnActive);
  EXPECT_FALSE(rack.OnActive);
}

TEST(PlayerJet, CannonRoundsOutrunTheAircraftAndRecycleThroughThePool) {
  Sortie s;
  s.t.seconds(1);  // up to flying speed
  s.fire(0, 0.5);
  const float jetSpeed = s.body().velocity().magnitude();
  EXPECT_GT(jetSpeed, 90.0f);
  const float jetZ = s.t.find("Player")->transform().position().z;
  int ahead = 0;
  for (engine::GameObject* g : s.t.world.objects()) {
    if (g->name != "Bullet" || !g->activeInHierarchy()) continue;
    EXPECT_GT(g->GetComponent<engine::Rigidbody>()->velocity().magnitude(), jetSpeed + 200) << "a round is too slow";
    if (g->transform().position().z > jetZ + 20) ++ahead;
  }
  EXPECT_GE(ahead, 3);
  EXPECT_GT(countNamed(s.t.world, "MuzzleFlash"), 0);
  s.fire(0, 3);
  const int bullets = weapons_test::countAllNamed(s.t.world, "Bullet");
  s.fire(0, 3);
  EXPECT_EQ(weapons_test::countAllNamed(s.t.world, "Bullet"), bullets);  // warm: no new rounds
  EXPECT_LE(bullets, 30);
}

TEST(PlayerJet, LockedMissilesHomeOntoADroneAndBlowItUp) {
  // A drone ahead and off the nose; the rack locks it after its lock delay, missiles chase it.
  Sortie s(drone("Drone", {25, 300, 700}, 100));
  engine::Ref<engine::GameObject> droneRef(s.t.find("Drone"));
  WeaponLauncher& rack = *s.weapons->WeaponLists[1];
  s.fire(1, 1.2);
  EXPECT_EQ(rack.lockedTarget(), nullptr);  // lock delay: 1.5 s since the start
  EXPECT_EQ(rack.Ammo, 3);                  // an unguided missile still leaves
  s.fire(1, 0.5);
  EXPECT_EQ(rack.lockedTarget(), s.t.find("Drone"));
  s.fire(1, 5.0);
  EXPECT_FALSE(droneRef);
  EXPECT_GT(countNamed(s.t.world, "Debris") + weapons_test::countAllNamed(s.t.world, "Debris"), 0);
}

TEST(PlayerJet, RayGunHitsAtOnceAndShowsItsLine) {
  // A little below the start height: untouched, the jet's control eases the nose to 1 degree down.
  Sortie s(drone("Drone", {0, 296, 400}, 1000));
  s.t.seconds(0.5);
  s.fire(2, 0.05);
  auto* hp = s.t.find("Drone")->GetComponent<DamageManager>();
  EXPECT_EQ(hp->HP, 960);
  EXPECT_EQ(hp->LatestHit.get(), s.t.find("Player"));
  engine::GameObject* shot = weapons_test::firstNamed(s.t.world, "RayShot");
  ASSERT_TRUE(shot);
  auto* line = shot->GetComponent<engine::LineRenderer>();
  EXPECT_NEAR(line->GetPosition(1).z, 394, 2);
  EXPECT_EQ(countNamed(s.t.world, "ImpactEffect"), 1);
  s.fire(2, 2.0);
  EXPECT_LT(hp->HP, 960 - 40 * 5);
  EXPECT_EQ(s.t.find("Player")->GetComponent<DamageManager>()->HP, 1000);  // never hits itself
}

TEST(PlayerJet, LeavesATumblingWreckAndEndsTheFightPlainlyWithoutAMission) {
  Sortie s;
  s.t.seconds(1);
  const Vector3 v = s.body().velocity();
  s.t.find("Player")->SendMessage("ApplyDamage", 5000, engine::SendMessageOptions::DontRequireReceiver);
  engine::GameObject* wreck = weapons_test::firstNamed(s.t.world, "PlayerWreck");
  ASSERT_TRUE(wreck);
  s.t.frames(2);
  EXPECT_FALSE(s.t.find("Player"));
  auto* body = wreck->GetComponent<engine::Rigidbody>();
  EXPECT_GT(Vector3::Dot(body->velocity(), v.normalized()), 0.8f * v.magnitude());
  EXPECT_GT(body->angularVelocity().magnitude(), 0.0f);
  EXPECT_LT(body->angularVelocity().magnitude(), 20.0f);  // a tumble, not a blur
  // No mission flow here: the fight ends on screen, in the log, and the game stops a moment later.
  auto texts = s.t.world.gui().texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Your jet is down"), texts.end());
  EXPECT_EQ(s.t.logCount("The player's jet is down: the fight is over"), 1);
  EXPECT_EQ(s.t.world.time.timeScale, 1.0f);
  s.t.seconds(3.5);
  EXPECT_EQ(s.t.world.time.timeScale, 0.0f);
  EXPECT_TRUE(wreck->activeSelf());
}

TEST(PlayerJet, LeavesTheEndOfTheFightToAScoreKeeper) {
  Sortie s(R"(,{"name":"Shell","components":[{"type":"GameManager"}]})");
  s.t.seconds(1);
  s.t.find("Player")->SendMessage("ApplyDamage", 5000, engine::SendMessageOptions::DontRequireReceiver);
  s.t.seconds(4);
  EXPECT_TRUE(weapons_test::firstNamed(s.t.world, "PlayerWreck"));
  EXPECT_EQ(s.t.logCount("The player's jet is down: the fight is over"), 0);
  EXPECT_EQ(s.t.world.time.timeScale, 1.0f);
}
