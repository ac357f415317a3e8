// Small motion behaviours: spinners, the one-shot push, the key mover, decals, heal volume, flash.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/input/Input.h"
#include "engine/visual/Light.h"
#include "flight/AddForce.h"
#include "flight/DamageDecay.h"
#include "flight/FlashLight.h"
#include "support/TestWorld.h"
#include "weapons/DamageManager.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// A quaternion and its negative describe the same rotation, so the absolute value of the dot
// product is compared with 1. The angle is printed only to help with a failure.
void expectSameRotation(Quaternion a, Quaternion b) {
  EXPECT_NEAR(std::abs(Quaternion::Dot(a, b)), 1.0f, 1e-6f) << "angle " << Quaternion::Angle(a, b);
}

}  // namespace

// A frame is 1/60 s, so 720 degrees per second gives 12 degrees. Multiplying the step on the right
// of the start rotation makes it a turn about the object's own axis, which the tilted start tells
// apart from the world's up axis.
TEST(RotatePropler, SpinsAboutItsOwnUpAxisBySpeedTimesFrameDelta) {
  testing_support::TestWorld t;
  t.load(R"({"objects": [{"name": "Prop", "transform": {"euler": [30, 40, 10]},
              "components": [{"type": "RotatePropler", "fields": {"Speed": 720}}]}]})");
  Quaternion start = t.find("Prop")->transform().rotation();
  t.frames(1);
  expectSameRotation(t.find("Prop")->transform().rotation(), start * Quaternion::Euler(0, 12, 0));
}

TEST(Wheel, DefaultAxisTurnsAFiftiethOfADegreePerPhysicsTickAboutEachAxis) {
  testing_support::TestWorld t;
  t.load(R"({"objects": [{"name": "W", "transform": {"euler": [0, 90, 0]}, "components": [{"type": "Wheel"}]}]})");
  Quaternion start = t.find("W")->transform().rotation();
  while (t.world.time.fixedStepCount == 0) t.frames(1);
  // Frames are shorter than the 0.02 s physics step, so a frame can pass without one. The loop
  // above stops at the first frame that has a step, and this check makes sure it had just one.
  ASSERT_EQ(t.world.time.fixedStepCount, 1);
  expectSameRotation(t.find("W")->transform().rotation(), start * Quaternion::Euler(0.02f, 0.02f, 0.02f));
}

// Each component is drawn between minus and plus its configured value, and the result overwrites
// Force. A bound of 0 therefore stays 0, as y shows. Several seeds keep one lucky draw from
// passing the test.
TEST(AddForce, RandomForceDrawsEachComponentWithinItsOwnBoundAndStoresIt) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    testing_support::TestWorld t;
    // Seeded before the scene loads, so that the draw depends only on this seed.
    t.world.random.seed_(seed);
    t.load(R"({"settings": {"gravity": [0, 0, 0]}, "objects": [{"name": "Box",
      "components": [{"type": "Rigidbody", "fields": {"mass": 2}}, {"type": "BoxCollider"},
        {"type": "AddForce", "fields": {"Force": [10, 0, 5], "RandomForce": true}}]}]})");
    t.frames(3);
    auto* a = t.find("Box")->GetComponent<CorvaneKit::AddForce>();
    EXPECT_LE(std::abs(a->Force.x), 10.0f);
    EXPECT_EQ(a->Force.y, 0.0f);
    EXPECT_LE(std::abs(a->Force.z), 5.0f);
    EXPECT_NE(a->Force, Vector3(10, 0, 5));
    // A continuous force over one step: Δv = F / m × step, applied once.
    Vector3 v = t.find("Box")->GetComponent<engine::Rigidbody>()->velocity();
    // With mass 2 a drawn x force of 10 would give 10 / 2 * 0.02 = 0.1. The frames above may hold
    // more than one physics step; a force applied again in a later step would exceed this.
    Vector3 expected = a->Force / 2.0f * 0.02f;
    EXPECT_NEAR(v.x, expected.x, 1e-4f);
    EXPECT_NEAR(v.z, expected.z, 1e-4f);
  }
}

TEST(AddForce, WithoutARigidBodyNothingHappensAndNothingIsDrawn) {
  testing_support::TestWorld t;
  t.load(R"({"objects": [{"name": "Bare", "components": [
    {"type": "AddForce", "fields": {"Force": [10, 0, 5], "RandomForce": true, "TurqueForce": [1, 2, 3], "RandomTurque": true}}]}]})");
  // A copy of the generator's state. If the behaviour drew even one number, the next values of the
  // two would differ at the end of the test.
  engine::RandomSource before = t.world.random;
  t.frames(2);
  auto* a = t.find("Bare")->GetComponent<CorvaneKit::AddForce>();
  EXPECT_EQ(a->Force, Vector3(10, 0, 5));
  EXPECT_EQ(a->TurqueForce, Vector3(1, 2, 3));
  EXPECT_EQ(t.world.random.next(), before.next());
}

// With no angular drag the spin neither decays nor has a reason to grow after the first push.
// Equal speeds after half a second and after a full second show that the torque was not applied
// again.
TEST(AddForce, TorqueIsAppliedOnceAsAForce) {
  testing_support::TestWorld t;
  t.load(R"({"settings": {"gravity": [0, 0, 0]}, "objects": [{"name": "Ball", "components": [
    {"type": "Rigidbody", "fields": {"angularDrag": 0}}, {"type": "SphereCollider", "fields": {"radius": 0.5}},
    {"type": "AddForce", "fields": {"TurqueForce": [0, 1, 0]}}]}]})");
  t.seconds(0.5);
  Vector3 w1 = t.find("Ball")->GetComponent<engine::Rigidbody>()->angularVelocity();
  EXPECT_GT(w1.y, 0.0f);
  t.seconds(0.5);
  EXPECT_NEAR(t.find("Ball")->GetComponent<engine::Rigidbody>()->angularVelocity().y, w1.y, 1e-5f);
}

// The keys held together, and the movement expected from them in each frame.
struct KeyCase {
  std::vector<std::string> keys;
  Vector3 perFrame;
};

class BasicControllerKeys : public ::testing::TestWithParam<KeyCase> {};

// Each key is pressed once and not released, so it counts as held in all three frames. The start
// away from the origin shows that the movement is added to the position.
TEST_P(BasicControllerKeys, HeldKeysMoveOneUnitPerFrame) {
  testing_support::TestWorld t;
  t.load(R"({"objects": [{"name": "M", "transform": {"position": [5, 5, 5]}, "components": [{"type": "BasicController"}]}]})");
  for (const auto& k : GetParam().keys) t.world.input().keyDown(k);
  t.frames(3);
  Vector3 moved = t.find("M")->transform().position() - Vector3(5, 5, 5);
  EXPECT_EQ(moved, GetParam().perFrame * 3.0f);
}

// The x axis runs against the usual sense: A moves towards positive x and D towards negative.
// Opposite keys cancel out, and no key means no movement.
INSTANTIATE_TEST_SUITE_P(Keys, BasicControllerKeys,
                         ::testing::Values(KeyCase{{"W", "D"}, {-1, 0, 1}}, KeyCase{{"A"}, {1, 0, 0}},
                                           KeyCase{{"S"}, {0, 0, -1}}, KeyCase{{"Q"}, {0, 1, 0}},
                                           KeyCase{{"E"}, {0, -1, 0}}, KeyCase{{"W", "S"}, {0, 0, 0}},
                                           KeyCase{{}, {0, 0, 0}}));

namespace {

// A holder with HP plus decals Decal0..Decal2 as children (all start active).
struct DecayWorld : testing_support::TestWorld {
  explicit DecayWorld(const std::string& decayFields) {
    load(R"({"objects": [{"name": "Jet", "components": [{"type": "DamageManager"},
        {"type": "DamageDecay", "fields": )" + decayFields + R"(}],
      "children": [{"name": "Decal0"}, {"name": "Decal1"}, {"name": "Decal2"}]}]})");
  }
  // Writes the hit points directly, without a damage message, then runs one frame so that the
  // decay behaviour sees the new value.
  void setHP(int hp) {
    find("Jet")->GetComponent<TolmWeaponSystem::DamageManager>()->HP = hp;
    frames(1);
  }
  // Goes through the parent's transform because the search by name skips inactive objects, and a
  // decal that is switched off is just what this must find.
  bool on(int i) { return find("Jet")->transform().Find("Decal" + std::to_string(i))->gameObject().activeSelf(); }
};

}  // namespace

// Below its threshold a decal is switched on, above it off, and at equality it is left alone. So
// at 20 the second decal stays off when coming down from 30, but stays on when coming up from 10.
TEST(DamageDecay, DecalsFollowTheThresholdsAndKeepTheirStateAtEquality) {
  DecayWorld t(R"({"DamageLowerThan": [50, 20], "DecayObject": ["Jet/Decal0", "Jet/Decal1"]})");
  t.setHP(30);
  EXPECT_TRUE(t.on(0));
  EXPECT_FALSE(t.on(1));
  t.setHP(20);
  EXPECT_TRUE(t.on(0));
  EXPECT_FALSE(t.on(1));  // equal: kept
  t.setHP(10);
  EXPECT_TRUE(t.on(0));
  EXPECT_TRUE(t.on(1));
  t.setHP(20);
  EXPECT_TRUE(t.on(1));  // equal: kept
  t.setHP(100);
  EXPECT_FALSE(t.on(0));
  EXPECT_FALSE(t.on(1));
}

TEST(DamageDecay, MismatchedOrEmptyListsChangeNothing) {
  for (const char* fields : {R"({"DamageLowerThan": [50, 20], "DecayObject": ["Jet/Decal0", "Jet/Decal1", "Jet/Decal2"]})",
                             R"({"DamageLowerThan": [], "DecayObject": []})"}) {
    DecayWorld t(fields);
    t.setHP(100);
    t.setHP(1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(t.on(i)) << fields;
  }
}

// The scene gives no threshold, so 11 and 9 bracket the default of 10; equality is left to the
// test above.
TEST(DamageDecay, DefaultThresholdIsTen) {
  DecayWorld t(R"({"DecayObject": ["Jet/Decal0"]})");
  t.setHP(11);
  EXPECT_FALSE(t.on(0));
  t.setHP(9);
  EXPECT_TRUE(t.on(0));
}

namespace {

// A heal volume on the ground; a body with a hit-point holder (on its own collider's object or on
// the parent of a child collider) drops through it.
std::string healScene(bool colliderOnChild) {
  std::string body = colliderOnChild
      ? R"({"name": "Jet", "transform": {"position": [0, 6, 0]}, "components": [{"type": "Rigidbody"}, {"type": "DamageManager"}],
           "children": [{"name": "Hull", "components": [{"type": "BoxCollider"}]}]})"
      : R"({"name": "Jet", "transform": {"position": [0, 6, 0]}, "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "DamageManager"}]})";
  // The trigger is 1 high around y = 2, so it spans 1.5 to 2.5. Nothing below stops the body, so
  // one fall from y = 6 makes one entry.
  return R"({"objects": [{"name": "Heal", "transform": {"position": [0, 2, 0]}, "components": [
      {"type": "BoxCollider", "fields": {"size": [4, 1, 4], "isTrigger": true}}, {"type": "HealActive"}]}, )" + body + "]}";
}

}  // namespace

// Each entry adds 100: the first takes the hit points from 100 to 200, past their starting value,
// and the second to 300.
TEST(HealActive, AddsHPFillOnEveryEntryWithoutCap) {
  testing_support::TestWorld t;
  t.load(healScene(false));
  auto* dm = t.find("Jet")->GetComponent<TolmWeaponSystem::DamageManager>();
  auto* rb = t.find("Jet")->GetComponent<engine::Rigidbody>();
  t.seconds(1.5);
  EXPECT_EQ(dm->HP, 200);
  // Back up through the volume and in again: heals again.
  rb->setPosition({0, 6, 0});
  // Clears the speed gained in the first fall, so the second drop repeats the first.
  rb->setVelocity({0, 0, 0});
  t.seconds(1.5);
  EXPECT_EQ(dm->HP, 300);
}

// The volume looks for hit points on the object that carries the collider and does not climb to
// its parent. The position check keeps the test from passing just because the body missed the
// volume.
TEST(HealActive, ColliderOnAChildWithoutItsOwnHolderHealsNothing) {
  testing_support::TestWorld t;
  t.load(healScene(true));
  t.seconds(1.5);
  EXPECT_LT(t.find("Jet")->transform().position().y, 1.0f);  // it did pass the volume
  EXPECT_EQ(t.find("Jet")->GetComponent<TolmWeaponSystem::DamageManager>()->HP, 100);
}

// The default rate takes 2 from the intensity per second: 8 falls to 6 after one second and to 0
// after four.
TEST(FlashLight, FadesByLightMultPerSecondAndStartsFullWhenEnabledAgain) {
  testing_support::TestWorld t;
  t.load(R"({"objects": [{"name": "Flash", "components": [{"type": "Light", "fields": {"intensity": 8}},
              {"type": "FlashLight"}]}]})");
  auto* light = t.find("Flash")->GetComponent<engine::Light>();
  t.seconds(1);
  EXPECT_NEAR(light->intensity, 6.0f, 1e-3f);
  t.seconds(3);
  EXPECT_NEAR(light->intensity, 0.0f, 1e-3f);
  // Fetched while the object is still active; the search by name would not find it after the
  // switch-off.
  engine::GameObject* flash = t.find("Flash");
  flash->SetActive(false);
  flash->SetActive(true);
  // No frame runs after the reactivation, so the full intensity must be restored by the enabling
  // itself.
  EXPECT_EQ(light->intensity, 8.0f);
}

TEST(FlashLight, WithoutALightDoesNothing) {
  testing_support::TestWorld t;
  t.load(R"({"objects": [{"name": "Flash", "components": [{"type": "FlashLight"}]}]})");
  t.seconds(1);
  EXPECT_EQ(t.world.log.total(), 0);
}
