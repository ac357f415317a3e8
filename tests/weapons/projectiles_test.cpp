// Missile guidance, seeker and end-of-life blast; bullet motion; hit-scan rays and their reuse.
#include <gtest/gtest.h>

#include "engine/visual/LineRenderer.h"
#include "WeaponsTestKit.h"
#include "engine/physics/Rigidbody.h"
#include "weapons/Damage.h"
#include "weapons/DamageManager.h"
#include "weapons/MoverBullet.h"
#include "weapons/MoverMissile.h"
#include "weapons/ObjectPool.h"
#include "weapons/RayShoot.h"
#include "weapons/RayShootAimBot.h"
#include "weapons/WeaponSystem.h"

using namespace TolmWeaponSystem;
using engine::Vector3;
using testing_support::TestWorld;
using weapons_test::AssetDir;
using weapons_test::countNamed;

namespace {

// Builds the JSON for one scene object. name and tag are inserted unescaped, and comps must be
// empty or a comma-separated list of component objects without the surrounding brackets.
std::string at(const std::string& name, Vector3 p, const std::string& tag = "Enemy", const std::string& comps = "") {
  return R"({"name":")" + name + R"(","tag":")" + tag + R"(","transform":{"position":[)" + std::to_string(p.x) + "," +
         std::to_string(p.y) + "," + std::to_string(p.z) + R"(]},"components":[)" + comps + "]}";
}

// The box reaches 2 units from the object's centre on each axis, so a target at z = 50 is struck
// at z = 48.
const char* kHitPoints = R"({"type":"BoxCollider","fields":{"size":[4,4,4]}},{"type":"DamageManager"})";

}  // namespace

TEST(MoverMissile, HomesOnATargetInItsConeAndDropsOneOutsideIt) {
  TestWorld t;
  // Seen from the origin along +z, Ahead lies at atan(30/100), about 16.7 degrees, and Abeam at
  // atan(100/10), about 84.3 degrees. Only the first is inside the missile's cone.
  t.load(R"({"objects":[{"name":"M1","components":[{"type":"MoverMissile"}]},
    {"name":"M2","components":[{"type":"MoverMissile"}]},)" +
         at("Ahead", {30, 0, 100}) + "," + at("Abeam", {100, 0, 10}) + "]}");
  auto* m1 = t.find("M1")->GetComponent<MoverMissile>();
  auto* m2 = t.find("M2")->GetComponent<MoverMissile>();
  m1->Target = t.find("Ahead");  // as the launcher hands it over
  m2->Target = t.find("Abeam");
  t.frames(1);
  EXPECT_FALSE(m2->Target);  // dropped in the first frame tick after its turn step
  ASSERT_TRUE(m1->Target);
  const float yaw = t.find("M1")->transform().eulerAngles().y;
  EXPECT_GT(yaw, 0.1f);  // turning toward the target
  // Still short of the full 16.7 degrees after one frame: the missile turns gradually and does not
  // snap to the target.
  EXPECT_LT(yaw, 16.7f);
  t.seconds(3);
  EXPECT_NEAR(t.find("M1")->transform().eulerAngles().y, 16.7f, 0.2f);  // looking at it
}

TEST(MoverMissile, ItsSeekerSearchesFirstInThe42ndFrameAndTakesTheNearestOverAllTags) {
  TestWorld t;
  // Far is the closest object at 20 units, but its tag is not in TargetTag. Among the tagged ones
  // Tank30 is nearest, at about 30.4 units, ahead of Enemy50 although Enemy is listed first. The
  // long LifeTime keeps the missile flying through the wait.
  t.load(R"({"objects":[{"name":"M","components":[{"type":"MoverMissile","fields":{"Seeker":true,
      "TargetTag":["Enemy","Tank"],"LifeTime":100}}]},)" +
         at("Enemy50", {0, 0, 50}) + "," + at("Tank30", {0, 5, 30}, "Tank") + "," + at("Far", {0, 0, 20}, "Other") + "," +
         at("Outside", {0, 0, 80}) + "," + at("Side", {40, 0, 0}, "Tank") + "]}");
  auto* m = t.find("M")->GetComponent<MoverMissile>();
  // The first 41 frames only count; the search comes in the frame after them.
  t.frames(41);
  EXPECT_FALSE(m->Target);
  t.frames(1);
  EXPECT_EQ(m->Target.get(), t.find("Tank30"));
  EXPECT_TRUE(m->isLocked());
}

TEST(MoverMissile, SpeedBuildsUpToItsMaximumAndVelocityIsSpeedTimesTheStep) {
  TestWorld t;
  // Zero Noise keeps the flight straight along z, so the z velocity can be compared with Speed
  // directly.
  t.load(R"({"objects":[{"name":"M","components":[{"type":"Rigidbody","fields":{"useGravity":false}},
      {"type":"MoverMissile","fields":{"Speed":80,"SpeedMax":100,"SpeedMult":10,"Noise":[0,0,0],"LifeTime":100}}]}]})");
  auto* m = t.find("M")->GetComponent<MoverMissile>();
  t.seconds(1);
  // 80 plus 10 per second for one second gives 90; the tolerance covers a step more or less.
  EXPECT_NEAR(m->Speed, 90, 0.3f);
  t.seconds(1.5);
  EXPECT_GE(m->Speed, 100.0f);
  // Speed may pass the maximum by one growth step, 10 * 0.02 = 0.2, since growth stops only once
  // the maximum has been reached.
  EXPECT_LE(m->Speed, 100.0f + 10 * 0.02f + 1e-3f);
  // At a Speed near 100 the body moves at only about 2 units per second, because the velocity is
  // Speed multiplied by the 0.02 s step.
  EXPECT_NEAR(t.find("M")->GetComponent<engine::Rigidbody>()->velocity().z, m->Speed * 0.02f, 0.01f);
}

TEST(MoverMissile, BlowsUpHalfASecondBeforeItsLifetimeAndGoesBackToThePool) {
  AssetDir dir;
  dir.prefab("Boom", R"({"name":"Boom","components":[{"type":"ObjectPool"}]})");
  dir.prefab("Missile", R"({"name":"Missile","components":[{"type":"Rigidbody","fields":{"useGravity":false}},
      {"type":"ObjectPool"},{"type":"MoverMissile","fields":{"Speed":1000,"SpeedMax":1000,"Noise":[0,0,0]}},
      {"type":"Damage","fields":{"Effect":"prefab:Boom"}}]})");
  TestWorld t;
  // The prefab folder is attached before the scene loads, so that prefab references can be
  // resolved.
  dir.use(t);
  t.load(std::string(R"({"objects":[)") + weapons_test::kPoolObject + "]}");
  // The pool hands out nothing before its manager's first tick.
  t.frames(1);
  // The prefab object's address is the pool's key, so the later request must pass the same prefab
  // to get this instance back.
  engine::GameObject* m = WeaponSystem::Pool->Instantiate(&t.world.scenes().prefab("Missile"), {0, 100, 0}, {});
  ASSERT_TRUE(m);
  // The blast is due at about 4.5 s: the missile must still fly at 4.45 s and be gone at 4.55 s.
  t.seconds(4.45);
  EXPECT_TRUE(m->activeSelf());
  EXPECT_EQ(countNamed(t.world, "Boom"), 0);
  t.seconds(0.1);
  EXPECT_FALSE(m->activeSelf());
  EXPECT_FALSE(m->GetComponent<ObjectPool>()->Active);
  EXPECT_EQ(countNamed(t.world, "Boom"), 1);
  // Reused: speed, target and flight clock start afresh.
  engine::GameObject* again = WeaponSystem::Pool->Instantiate(&t.world.scenes().prefab("Missile"), {0, 100, 0}, {});
  EXPECT_EQ(again, m);
  // Added to the first flight this is well past 4.5 s, so the missile would be gone if its clock
  // had kept running across the reuse.
  t.seconds(4.4);
  EXPECT_TRUE(m->activeSelf());
}

TEST(MoverMissile, TheFrameOfItsBlastStillTakesItsSeekerStep) {
  AssetDir dir;
  // With LifeTime 1.5 the blast falls at about 1 s, well inside the loop's limit of 120 frames.
  dir.prefab("Missile", R"({"name":"Missile","components":[{"type":"Rigidbody","fields":{"useGravity":false}},
      {"type":"ObjectPool"},{"type":"MoverMissile","fields":{"Seeker":true,"LifeTime":1.5,"Noise":[0,0,0]}},
      {"type":"Damage"}]})");
  TestWorld t;
  dir.use(t);
  t.load(std::string(R"({"objects":[)") + weapons_test::kPoolObject + "]}");
  t.frames(1);
  engine::GameObject* m = WeaponSystem::Pool->Instantiate(&t.world.scenes().prefab("Missile"), {0, 100, 0}, {});
  ASSERT_TRUE(m);
  auto* missile = m->GetComponent<MoverMissile>();
  int before = -1;
  for (int i = 0; i < 120 && m->activeSelf(); ++i) {
    // Read ahead of each frame, so when the loop ends it holds the count from just before the
    // frame of the blast.
    before = missile->seekerTicks();
    t.frames(1);
  }
  ASSERT_FALSE(m->activeSelf()) << "no blast";
  // The blast does not end the frame's tick: the seeker counted this frame too (or searched and
  // started over), and the reused missile carries on from there.
  EXPECT_EQ(missile->seekerTicks(), before <= missile->DurationLock ? before + 1 : 0);
  // Taken while the missile is idle in the pool; the next check fails if the reuse resets the
  // counter.
  const int carried = missile->seekerTicks();
  ASSERT_EQ(WeaponSystem::Pool->Instantiate(&t.world.scenes().prefab("Missile"), {0, 100, 0}, {}), m);
  t.frames(1);
  // The first frame after reuse follows the same rule: count up by one while not above
  // DurationLock, otherwise search and restart at 0.
  EXPECT_EQ(missile->seekerTicks(), carried <= missile->DurationLock ? carried + 1 : 0);
}

TEST(MoverBullet, FliesAlongItsNoseOrKeepsItsNoseAlongAPhysicsPath) {
  TestWorld t;
  t.load(R"({"objects":[
    {"name":"Straight","transform":{"euler":[0,90,0]},"components":[{"type":"Rigidbody","fields":{"useGravity":false}},
      {"type":"MoverBullet","fields":{"Lifetime":10,"Speed":300,"SpeedMax":300}}]},
    {"name":"Lobbed","components":[{"type":"Rigidbody"},
      {"type":"MoverBullet","fields":{"Lifetime":10,"RigidbodyProjectile":true}}]},
    {"name":"Bodiless","components":[{"type":"MoverBullet","fields":{"Lifetime":10,"Speed":10,"SpeedMax":50}}]}]})");
  // Gives the lobbed body a level launch speed, so gravity bends its path and its nose has a
  // changing direction to follow.
  t.find("Lobbed")->GetComponent<engine::Rigidbody>()->setVelocity({0, 0, 20});
  t.seconds(1);
  const Vector3 v = t.find("Straight")->GetComponent<engine::Rigidbody>()->velocity();
  EXPECT_NEAR(v.x, 300, 0.01f);
  // A yaw of 90 degrees points the nose along +x, and 300 units per second for one second gives
  // 300. The tolerance of 7 is a little more than the 6 units covered in one 0.02 s step.
  EXPECT_NEAR(t.find("Straight")->transform().position().x, 300, 7);
  auto* lobbed = t.find("Lobbed")->GetComponent<engine::Rigidbody>();
  EXPECT_LT(lobbed->velocity().y, -9.0f);  // falling
  // The dot product of two unit vectors is 1 only when they point the same way, so the nose
  // follows the falling path.
  EXPECT_NEAR(Vector3::Dot(t.find("Lobbed")->transform().forward(), lobbed->velocity().normalized()), 1.0f, 2e-3f);
  EXPECT_EQ(t.find("Bodiless")->GetComponent<MoverBullet>()->Speed, 10);  // no body: no motion, no growth
  EXPECT_EQ(t.find("Bodiless")->transform().position(), Vector3::zero());
}

TEST(RayShoot, HitsTheFirstColliderAlongItsNoseAndDrawsItsLine) {
  AssetDir dir;
  dir.prefab("Boom", R"({"name":"Boom","components":[{"type":"Damage","fields":{"HitedActive":true}}]})");
  TestWorld t;
  dir.use(t);
  // The ray starts at z = 3, just beyond the Jet's box, which ends at z = 2. Bandit and Behind
  // stand on the same axis, so only the order of hits tells them apart.
  t.load(R"({"objects":[{"name":"Jet","components":[{"type":"BoxCollider","fields":{"size":[4,2,4]}},
      {"type":"DamageManager"}]},
    {"name":"Ray","transform":{"position":[0,0,3]},"components":[{"type":"LineRenderer"},
      {"type":"RayShoot","fields":{"Explosion":"prefab:Boom","Trail":".","TargetTag":["Jet","Enemy"]}}]},)" +
         at("Bandit", {0, 0, 50}, "Enemy", kHitPoints) + "," + at("Behind", {0, 0, 80}, "Enemy", kHitPoints) + "]}");
  auto* ray = t.find("Ray")->GetComponent<RayShoot>();
  // Set before the first frame, in which the shot fires, so the hit is credited to the Jet.
  ray->Owner = t.find("Jet");
  t.frames(1);
  // One hit takes 20 of the 100 points, while Behind keeps its full 100 because the ray ends at
  // the first collider.
  EXPECT_EQ(t.find("Bandit")->GetComponent<DamageManager>()->HP, 80);
  EXPECT_EQ(t.find("Bandit")->GetComponent<DamageManager>()->LatestHit.get(), t.find("Jet"));
  EXPECT_EQ(t.find("Behind")->GetComponent<DamageManager>()->HP, 100);
  // The front face of Bandit's box: 50 minus half of its size of 4.
  EXPECT_NEAR(ray->AimPoint.z, 48, 0.01f);
  engine::GameObject* boom = weapons_test::firstNamed(t.world, "Boom");
  ASSERT_TRUE(boom);
  EXPECT_NEAR(boom->transform().position().z, 48, 0.01f);
  // The explosion shares the shot's tag array itself; an equal copy would not pass.
  EXPECT_TRUE(boom->GetComponent<Damage>()->TargetTag.sameArray(ray->TargetTag));
  auto* line = t.find("Ray")->GetComponent<engine::LineRenderer>();
  EXPECT_EQ(line->GetPosition(0), (Vector3{0, 0, 3}));
  EXPECT_EQ(line->GetPosition(1), ray->AimPoint);
  // Without a pool the shot is removed after its lifetime.
  engine::Ref<engine::GameObject> shot(t.find("Ray"));
  t.seconds(1.05);
  EXPECT_FALSE(shot);
}

TEST(RayShoot, AMissSpawnsItsExplosionAtFullRangeAndDamagesNothing) {
  AssetDir dir;
  dir.prefab("Boom", R"({"name":"Boom"})");
  TestWorld t;
  dir.use(t);
  // Aside's box spans x from 8 to 12, clear of a ray running along x = 0.
  t.load(R"({"objects":[{"name":"Ray","components":[{"type":"RayShoot","fields":{"Explosion":"prefab:Boom"}}]},)" +
         at("Aside", {10, 0, 50}, "Enemy", kHitPoints) + "]}");
  t.frames(1);
  engine::GameObject* boom = weapons_test::firstNamed(t.world, "Boom");
  ASSERT_TRUE(boom);
  EXPECT_EQ(boom->transform().position(), (Vector3{0, 0, 10000}));
  EXPECT_EQ(t.find("Aside")->GetComponent<DamageManager>()->HP, 100);
}

TEST(RayShoot, AReusedShotFiresDuringTheSpawnFromItsNewPoseBeforeTheHandOver) {
  AssetDir dir;
  dir.prefab("Ray", R"({"name":"Ray","components":[{"type":"ObjectPool"},{"type":"RayShoot","fields":{"LifeTime":0.5}}]})");
  TestWorld t;
  dir.use(t);
  t.load(std::string(R"({"objects":[)") + weapons_test::kPoolObject + "," + at("North", {0, 0, 50}, "Enemy", kHitPoints) +
         "," + at("East", {50, 0, 0}, "Enemy", kHitPoints) + R"(,{"name":"First"},{"name":"Second"}]})");
  t.frames(1);
  // One reference serves both requests, so the pool sees the same key and can reuse the shot.
  engine::GameObject& tmpl = t.world.scenes().prefab("Ray");
  engine::GameObject* shot = WeaponSystem::Pool->Instantiate(&tmpl, {}, {});
  shot->GetComponent<RayShoot>()->Owner = t.find("First");
  t.frames(1);  // a fresh shot fires before its first frame, after the hand-over
  EXPECT_EQ(t.find("North")->GetComponent<DamageManager>()->HP, 80);
  EXPECT_EQ(t.find("North")->GetComponent<DamageManager>()->LatestHit.get(), t.find("First"));
  // Longer than the 0.5 s lifetime, so the shot has gone back to the pool.
  t.seconds(0.6);
  ASSERT_FALSE(shot->activeSelf());

  // The yaw of 90 degrees aims the reused shot at East. No frame follows before the checks, so any
  // damage must have been done inside this call, before the caller could set a new Owner.
  engine::GameObject* again = WeaponSystem::Pool->Instantiate(&tmpl, {}, engine::Quaternion::Euler(0, 90, 0));
  ASSERT_EQ(again, shot);
  // Already fired inside the request, credited to the previous shot's owner.
  EXPECT_EQ(t.find("East")->GetComponent<DamageManager>()->HP, 80);
  EXPECT_EQ(t.find("East")->GetComponent<DamageManager>()->LatestHit.get(), t.find("First"));
  // Unchanged from the first shot: the reused one did not fire along its old direction first.
  EXPECT_EQ(t.find("North")->GetComponent<DamageManager>()->HP, 80);
}

TEST(RayShootAimBot, TurnsTheShotTowardItsTargetWhenEnabled) {
  TestWorld t;
  // Loaded inactive so that Target can be assigned before the enable step that does the turning.
  t.load(R"({"objects":[{"name":"Shot","active":false,"components":[{"type":"RayShootAimBot"}]},)" + at("T", {10, 0, 0}) +
         "]}");
  engine::GameObject* shot = nullptr;
  for (engine::GameObject* g : t.world.objects())
    if (g->name == "Shot") shot = g;
  ASSERT_TRUE(shot);
  shot->GetComponent<RayShootAimBot>()->Target = t.find("T");
  shot->SetActive(true);
  // Checked straight after SetActive with no frame run, so the turn happens during enabling. The
  // target lies on +x, hence a forward x of 1.
  EXPECT_NEAR(shot->transform().forward().x, 1.0f, 1e-5f);
}
