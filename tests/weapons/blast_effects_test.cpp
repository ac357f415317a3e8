// Chains toward enemies, blasts that push, debris, the fading weapon light, wreck tumble and timed
// removal.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/visual/Light.h"
#include "WeaponsTestKit.h"
#include "engine/physics/Rigidbody.h"
#include "weapons/ChainDamage.h"
#include "weapons/Damage.h"
#include "weapons/FlashLight.h"

using namespace TolmWeaponSystem;
using engine::Vector3;
using testing_support::TestWorld;
using weapons_test::AssetDir;
using weapons_test::countNamed;

namespace {

// Gives a JSON object with only a name, a tag and a position, no components, so a chain can pick
// it by tag and distance alone. The strings are pasted in unescaped, so they must not hold quotes.
std::string enemyAt(const std::string& name, Vector3 p, const std::string& tag = "Enemy") {
  return R"({"name":")" + name + R"(","tag":")" + tag + R"(","transform":{"position":[)" + std::to_string(p.x) + "," +
         std::to_string(p.y) + "," + std::to_string(p.z) + "]}}";
}

// Unlike countNamed this also returns inactive objects. The order is that of the world's list,
// which the chain test relies on to pair links with targets. The raw pointers are good only until
// a frame destroys their objects.
std::vector<engine::GameObject*> named(TestWorld& t, const std::string& name) {
  std::vector<engine::GameObject*> out;
  for (engine::GameObject* g : t.world.objects())
    if (g->name == name && !g->destroyPending()) out.push_back(g);
  return out;
}

}  // namespace

// The nearest distance so far starts at E90. E60 beats 90, E95 does not beat 60, then E40 and E30
// each beat the last one, which leaves four links out of five candidates.
TEST(ChainDamage, LinksGoOnlyTowardObjectsNearerThanEveryEarlierOne) {
  AssetDir dir;
  dir.prefab("Link", R"({"name":"Link","components":[{"type":"Damage"}]})");
  TestWorld t;
  dir.use(t);
  // Examined in creation order at 90, 60, 95, 40 and 30 units, all inside the cone.
  t.load(R"({"objects":[{"name":"Chain","components":[{"type":"ChainDamage","fields":{"ChainObject":"prefab:Link"}}]},)" +
         enemyAt("E90", {5, 0, 90}) + "," + enemyAt("E60", {-5, 0, 60}) + "," + enemyAt("E95", {0, 5, 95}) + "," +
         enemyAt("E40", {0, -5, 40}) + "," + enemyAt("E30", {3, 3, 30}) + "]}");
  t.frames(1);
  auto links = named(t, "Link");
  ASSERT_EQ(links.size(), 4u);
  const char* toward[] = {"E90", "E60", "E40", "E30"};
  auto* chain = t.find("Chain")->GetComponent<ChainDamage>();
  for (size_t i = 0; i < 4; ++i) {
    // The chain has no transform in the JSON and sits at the origin, so a target's normalized
    // position is the direction its link must face.
    Vector3 dir = t.find(toward[i])->transform().position().normalized();
    EXPECT_NEAR(Vector3::Dot(links[i]->transform().forward(), dir), 1.0f, 1e-4f) << toward[i];
    EXPECT_TRUE(links[i]->GetComponent<Damage>()->TargetTag.sameArray(chain->TargetTag));
  }
  t.frames(5);
  EXPECT_EQ(named(t, "Link").size(), 4u);  // once per life
}

// Behind is examined first and is 50 away. If the cone did not reject it, no later object would be
// nearer than 50 and only one link would appear. With it skipped, A at 80 and B at 70 make the two
// links that NumberChain 1 allows, and C and D are left out although each is nearer still.
TEST(ChainDamage, ARunSpawnsAtMostNumberChainPlusOneLinksAndSkipsTheConeOutside) {
  AssetDir dir;
  dir.prefab("Link", R"({"name":"Link"})");
  TestWorld t;
  dir.use(t);
  t.load(R"({"objects":[{"name":"Chain","components":[{"type":"ChainDamage","fields":{"ChainObject":"prefab:Link",
            "NumberChain":1,"TargetTag":["Tank","Enemy"]}}]},)" +
         enemyAt("Behind", {0, 0, -50}, "Tank") + "," + enemyAt("A", {0, 0, 80}) + "," + enemyAt("B", {0, 0, 70}) +
         "," + enemyAt("C", {0, 0, 60}) + "," + enemyAt("D", {0, 0, 50}) + "]}");
  t.frames(1);
  EXPECT_EQ(named(t, "Link").size(), 2u);
}

TEST(Explosion, PushesBodiesInItsRadiusAndPlaysOneOfItsSounds) {
  TestWorld t;
  // Declared after the world so that it is destroyed first: its render step unregisters from the
  // world in its destructor.
  weapons_test::SoundLog sounds(t.world);
  t.load(R"({"objects":[
    {"name":"Near","transform":{"position":[3,0,0]},"components":[{"type":"Rigidbody","fields":{"useGravity":false}},
      {"type":"SphereCollider"}]},
    {"name":"Away","transform":{"position":[30,0,0]},"components":[{"type":"Rigidbody","fields":{"useGravity":false}},
      {"type":"SphereCollider"}]},
    {"name":"Blast","active":false,"components":[{"type":"Explosion","fields":{"Force":500,"Radius":10,
      "Sounds":["explosion"]}}]}]})");
  t.frames(1);
  // The blast is loaded inactive and switched on only after a frame, so the bodies are already in
  // place when it goes off. Near is 3 units away, inside the radius of 10, and Away is 30 units
  // out.
  for (engine::GameObject* g : t.world.objects())
    if (g->name == "Blast") g->SetActive(true);
  t.frames(2);
  EXPECT_GT(t.find("Near")->GetComponent<engine::Rigidbody>()->velocity().x, 0.0f);
  EXPECT_EQ(t.find("Away")->GetComponent<engine::Rigidbody>()->velocity(), Vector3::zero());
  EXPECT_EQ(sounds.count("explosion"), 1);
}

TEST(ExplosionObject, ThrowsPiecesWithRandomSizesNearTheCentreAtEveryEnable) {
  AssetDir dir;
  dir.prefab("Piece", R"({"name":"Piece","components":[{"type":"Rigidbody","fields":{"useGravity":false}},
      {"type":"SphereCollider","fields":{"radius":0.1}}]})");
  TestWorld t;
  dir.use(t);
  t.load(R"({"objects":[{"name":"Debris","transform":{"position":[0,100,0]},"components":[{"type":"ExplosionObject",
      "fields":{"Prefab":"prefab:Piece","Num":3,"Scale":20,"RandomScale":true,"Force":[10,10,10],
                "LifeTimeObject":1}}]}]})");
  // No frame has run yet, so the pieces must come from the enable during loading.
  auto pieces = named(t, "Piece");
  ASSERT_EQ(pieces.size(), 3u);
  for (engine::GameObject* p : pieces) {
    Vector3 s = p->transform().localScale();
    EXPECT_EQ(s.x, s.y);
    EXPECT_EQ(s.x, s.z);
    // With Scale 20 the random size is a whole number from 1 to 19, the same on all three axes.
    EXPECT_GE(s.x, 1.0f);
    EXPECT_LE(s.x, 19.0f);
    EXPECT_EQ(s.x, std::floor(s.x));
    Vector3 off = p->transform().position() - Vector3{0, 100, 0};
    EXPECT_GE(off.x, -1.0f);
    EXPECT_LE(off.x, 0.9f);
    EXPECT_GE(off.y, -1.0f);
    EXPECT_LE(off.y, 1.9f);
  }
  // 1.1 s is 66 frames, six past the one second lifetime, which leaves room for rounding in the
  // summed frame times.
  t.seconds(1.1);
  EXPECT_EQ(named(t, "Piece").size(), 0u);  // plain clones destroyed after their lifetime
  engine::GameObject* debris = t.find("Debris");
  debris->SetActive(false);
  debris->SetActive(true);
  EXPECT_EQ(named(t, "Piece").size(), 3u);
}

// The light loses LightMult units per second: 8 - 2 * 2 = 4 after two seconds and nothing left
// after four. Enabling it again restores the starting 8 at once, without a frame in between.
TEST(WeaponFlashLight, FadesOutAndStartsFullAgainWhenReEnabled) {
  TestWorld t;
  t.load(R"({"objects":[{"name":"Flash","components":[{"type":"Light","fields":{"intensity":8}},
      {"type":"TolmWeaponSystem.FlashLight","fields":{"LightMult":2}}]}]})");
  auto* light = t.find("Flash")->GetComponent<engine::Light>();
  t.seconds(2);
  EXPECT_NEAR(light->intensity, 4.0f, 0.05f);
  t.seconds(2.02);  // 4 s, give or take the float sum of the frame deltas
  EXPECT_LE(light->intensity, 0.0f);
  engine::GameObject* flash = t.find("Flash");
  flash->SetActive(false);
  flash->SetActive(true);
  EXPECT_FLOAT_EQ(light->intensity, 8.0f);
}

TEST(DeadTime, DestroysItsObjectThreeSecondsAfterItsFirstFrame) {
  TestWorld t;
  t.load(R"({"objects":[{"name":"Wreck","components":[{"type":"DeadTime"}]}]})");
  // A Ref turns false once its object is destroyed, where a raw pointer would dangle. The two
  // waits are 177 and 6 frames, so they end on either side of the 180 frames that make three
  // seconds.
  engine::Ref<engine::GameObject> wreck(t.find("Wreck"));
  t.seconds(2.95);
  EXPECT_TRUE(wreck);
  t.seconds(0.1);
  EXPECT_FALSE(wreck);
}

// Bare has the effect but no Rigidbody. Nothing is asserted about it; the frames only have to run
// through with it in the scene.
TEST(DeadEffect, GivesAWreckATumble) {
  TestWorld t;
  t.load(R"({"objects":[{"name":"Wreck","components":[{"type":"Rigidbody","fields":{"useGravity":false}},
      {"type":"BoxCollider"},{"type":"DeadEffect"}]},{"name":"Bare","components":[{"type":"DeadEffect"}]}]})");
  t.frames(3);
  EXPECT_GT(t.find("Wreck")->GetComponent<engine::Rigidbody>()->angularVelocity().magnitude(), 0.0f);
}
