// Contact and area damage of the dealer, its timer, the ignore rules and the shooter exemption.
#include <gtest/gtest.h>

#include "WeaponsTestKit.h"
#include "engine/physics/Rigidbody.h"
#include "weapons/Damage.h"
#include "weapons/DamageManager.h"
#include "weapons/ObjectPool.h"
#include "weapons/WeaponLauncher.h"
#include "weapons/WeaponSystem.h"

using namespace TolmWeaponSystem;
using engine::Vector3;
using testing_support::TestWorld;
using weapons_test::AssetDir;
using weapons_test::countNamed;

namespace {

void writeTemplates(AssetDir& dir) {
  dir.prefab("Impact", R"({"name":"Impact","components":[{"type":"ObjectPool"}]})");
  // A pooled bullet flying along its nose at 100 u/s for 3 s, dealing 20 on contact.
  dir.prefab("Bullet", R"({"name":"Bullet","tag":"Bullet","components":[
      {"type":"Rigidbody","fields":{"useGravity":false}},{"type":"SphereCollider","fields":{"radius":0.3}},
      {"type":"ObjectPool"},{"type":"MoverBullet","fields":{"Lifetime":3,"Speed":100,"SpeedMax":100}},
      {"type":"Damage","fields":{"Damage":20,"Effect":"prefab:Impact"}}]})");
  // A shell that bursts on contact: area damage and a push, no direct hit.
  dir.prefab("Shell", R"({"name":"Shell","tag":"Missile","components":[
      {"type":"Rigidbody","fields":{"useGravity":false}},{"type":"SphereCollider","fields":{"radius":0.3}},
      {"type":"MoverBullet","fields":{"Lifetime":3,"Speed":50,"SpeedMax":50}},
      {"type":"Damage","fields":{"Damage":30,"Explosive":true,"DamageRadius":6,"ExplosionRadius":6,
                                 "ExplosionForce":400}}]})");
  dir.prefab("Blast", R"({"name":"Blast","components":[{"type":"Damage","fields":{"Damage":25,"Explosive":true,
      "HitedActive":false,"DamageRadius":5,"ExplosionRadius":5}}]})");
}

// A shooter with a collider and hit points around its gun, so a shot that is not exempted would
// hit it at once.
const char* kShooter = R"({"name":"Jet","components":[{"type":"BoxCollider","fields":{"size":[4,2,6]}},
    {"type":"DamageManager"}],
  "children":[{"name":"Gun","transform":{"position":[0,0,1]},"components":[{"type":"WeaponLauncher",
    "fields":{"Missile":"prefab:Bullet","Spread":0,"InfinityAmmo":true,"IgnoreTag":["Friend"]}}]}]})";

std::string target(const std::string& name, const std::string& tag, Vector3 p) {
  return R"({"name":")" + name + R"(","tag":")" + tag + R"(","transform":{"position":[)" + std::to_string(p.x) + "," +
         std::to_string(p.y) + "," + std::to_string(p.z) +
         R"(]},"components":[{"type":"BoxCollider","fields":{"size":[4,4,4]}},{"type":"DamageManager"}]})";
}

struct Field {
  AssetDir dir;
  TestWorld t;
  explicit Field(const std::string& objects) {
    writeTemplates(dir);
    dir.use(t);
    t.load(std::string(R"({"objects":[)") + weapons_test::kPoolObject + "," + kShooter + objects + "]}");
    t.frames(1);  // the pool's list exists from its first tick
  }
  WeaponLauncher& gun() { return *t.find("Jet/Gun")->GetComponent<WeaponLauncher>(); }
  int hp(const std::string& name) { return t.find(name)->GetComponent<DamageManager>()->HP; }
  engine::GameObject* bullet() {
    for (engine::GameObject* g : t.world.objects())
      if (g->name == "Bullet") return g;
    return nullptr;
  }
};

}  // namespace

TEST(Damage, ABulletHitIsCreditedToTheShooterShowsAnImpactAndReturnsTheBullet) {
  Field f("," + target("Bandit", "Enemy", {0, 0, 20}));
  f.t.seconds(0.3);
  f.gun().Shoot();
  f.t.seconds(0.3);
  EXPECT_EQ(f.hp("Bandit"), 80);
  EXPECT_EQ(f.t.find("Bandit")->GetComponent<DamageManager>()->LatestHit.get(), f.t.find("Jet"));
  EXPECT_EQ(f.hp("Jet"), 100);  // fired from inside its own collider, exempt
  engine::GameObject* b = f.bullet();
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_FALSE(b->GetComponent<ObjectPool>()->Active);
  EXPECT_EQ(countNamed(f.t.world, "Impact"), 1);
  f.t.seconds(2.8);
  EXPECT_EQ(countNamed(f.t.world, "Impact"), 1);
  f.t.seconds(0.3);
  EXPECT_EQ(countNamed(f.t.world, "Impact"), 0);  // the pool took it back after 3 s

  // The next shot reuses the returned bullet, exempt from its shooter again.
  f.gun().Shoot();
  f.t.seconds(0.3);
  EXPECT_EQ(f.hp("Bandit"), 60);
  EXPECT_EQ(f.hp("Jet"), 100);
  EXPECT_EQ(weapons_test::countAllNamed(f.t.world, "Bullet"), 1);
}

// The launcher hands its IgnoreTag ["Friend"] to the bullet.
TEST(Damage, IgnoredTagsAndTheDealersOwnTagPassWithoutEffect) {
  struct Case {
    const char* tag;
  } cases[] = {{"Friend"}, {"Bullet"}};
  for (const Case& c : cases) {
    Field f("," + target("Block", c.tag, {0, 0, 20}));
    f.t.seconds(0.3);
    f.gun().Shoot();
    f.t.seconds(0.3);
    EXPECT_EQ(f.hp("Block"), 100) << c.tag;
    ASSERT_TRUE(f.bullet());
    EXPECT_TRUE(f.bullet()->activeSelf()) << c.tag;  // untouched and alive
    EXPECT_EQ(countNamed(f.t.world, "Impact"), 0) << c.tag;
  }
}

TEST(Damage, AnExplosiveShellDealsAreaDamageToAllButItsOwnerAndPushesBodies) {
  AssetDir dir;
  writeTemplates(dir);
  TestWorld t;
  dir.use(t);
  t.load(std::string(R"({"objects":[)") + target("Ground", "Scene", {0, -2, 0}) + "," +
         target("Owner", "Player", {-4, 1, 0}) + "," + target("Far", "Enemy", {0, 1, 30}) + "," +
         R"({"name":"Crate","transform":{"position":[3,1,0]},"components":[
            {"type":"Rigidbody","fields":{"useGravity":false}},{"type":"BoxCollider"},{"type":"DamageManager"}]}]})");
  t.frames(1);
  engine::GameObject* shell =
      engine::Instantiate(t.world.scenes().prefab("Shell"), {0, 3, 0}, engine::Quaternion::Euler(90, 0, 0));
  shell->GetComponent<Damage>()->Owner = t.find("Owner");
  engine::Ref<engine::GameObject> shellRef(shell);
  t.seconds(0.3);
  EXPECT_TRUE(!shellRef || shellRef->destroyPending());
  const int hpGround = t.find("Ground")->GetComponent<DamageManager>()->HP;
  EXPECT_EQ(hpGround, 70);  // one area hit, no direct hit on top
  EXPECT_EQ(t.find("Crate")->GetComponent<DamageManager>()->HP, 70);
  EXPECT_EQ(t.find("Owner")->GetComponent<DamageManager>()->HP, 100);
  EXPECT_EQ(t.find("Far")->GetComponent<DamageManager>()->HP, 100);
  const Vector3 v = t.find("Crate")->GetComponent<engine::Rigidbody>()->velocity();
  EXPECT_GT(v.x, 0.0f);  // away from the blast
  EXPECT_GT(v.y, 0.0f);  // and upward
}

TEST(Damage, ATimedBlastGoesOffAtItsFirstFrameOrAfterItsDelay) {
  struct Case {
    float timeActive;
    double before, after;
  } cases[] = {{0, 0, 1.0 / 60}, {1, 0.95, 1.05}};
  for (const Case& c : cases) {
    AssetDir dir;
    writeTemplates(dir);
    TestWorld t;
    dir.use(t);
    t.load(std::string(R"({"objects":[)") + target("Bandit", "Enemy", {0, 0, 3}) + "]}");
    t.frames(1);
    engine::GameObject* blast = engine::Instantiate(t.world.scenes().prefab("Blast"), {0, 0, 0}, {});
    blast->GetComponent<Damage>()->TimeActive = c.timeActive;
    engine::Ref<engine::GameObject> ref(blast);
    if (c.before > 0) {
      t.seconds(c.before);
      EXPECT_EQ(t.find("Bandit")->GetComponent<DamageManager>()->HP, 100) << c.timeActive;
      EXPECT_TRUE(ref);
    }
    t.seconds(c.after - c.before);
    EXPECT_EQ(t.find("Bandit")->GetComponent<DamageManager>()->HP, 75) << c.timeActive;
    EXPECT_FALSE(ref) << c.timeActive;  // retired
  }
}

TEST(Damage, DamageCheckAndTheTimerRespectTheIgnoreListAndThePool) {
  TestWorld t;
  t.load(R"({"objects":[{"name":"D","components":[{"type":"Damage","fields":{"IgnoreTag":["Friend"]}}]},
    {"name":"F","tag":"Friend"},{"name":"E","tag":"Enemy"}]})");
  auto* d = t.find("D")->GetComponent<Damage>();
  EXPECT_FALSE(d->DoDamageCheck(nullptr));
  EXPECT_FALSE(d->DoDamageCheck(t.find("F")));
  EXPECT_TRUE(d->DoDamageCheck(t.find("E")));
  t.seconds(1);
  EXPECT_TRUE(t.find("D"));  // a pure contact dealer runs no timer
}
