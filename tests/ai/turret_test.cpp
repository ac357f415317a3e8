// Turret look: start delay, nearest target per tag, the firing cone, the 3 s retarget.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ai/AILook.h"
#include "ai/Corvane.h"
#include "support/TestWorld.h"
#include "weapons/WeaponLauncher.h"

using CorvaneKit::AILook;
using engine::Vector3;

namespace {

// This must equal the Ammo value written into the gun's scene text below, because shots()
// subtracts the remaining ammunition from it.
constexpr int kAmmo = 1000000;

// Returns one scene object as JSON with a trailing comma, so results can be joined with + and
// placed before the turret, which comes last in the list.
std::string object(const char* name, const char* tag, Vector3 p) {
  return std::string(R"({"name": ")") + name + R"(", "tag": ")" + tag + R"(", "transform": {"position": [)" +
         std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + "]}},";
}

// A point on the ground plane, with the angle measured from +Z towards +X: 0 degrees at distance
// 200 gives (0, 0, 200) and 90 degrees gives about (200, 0, 0). An unrotated turret faces along
// +Z, so the angle is also how far it has to turn.
Vector3 atAngle(float degrees, float distance) {
  float r = degrees * 3.14159265f / 180.0f;
  return {std::sin(r) * distance, 0, std::cos(r) * distance};
}

struct TurretWorld : testing_support::TestWorld {
  // `look` is the JSON object with the AILook fields. Without `registry` the scene has no
  // AIFinderPool, and without `weapon` it has neither controller nor gun. The turret gets no
  // transform, so tests can count on it starting at the origin with identity rotation.
  explicit TurretWorld(const std::string& look, const std::string& extra, bool registry = true, bool weapon = true) {
    std::string reg = registry ? R"({"name": "AIManager", "components": [{"type": "AIFinderPool"}]},)" : "";
    std::string wc = weapon ? R"(, {"type": "WeaponController", "fields": {"ShowCrosshair": false}})" : "";
    std::string gun = weapon ? R"(, "children": [{"name": "Gun", "components": [{"type": "WeaponLauncher",
        "fields": {"FireRate": 0, "Ammo": 1000000, "AmmoMax": 1000000, "ShowCrosshair": false}}]}])"
                             : "";
    load(R"({"objects": [)" + reg + extra + R"({"name": "Turret", "components": [{"type": "AILook", "fields": )" + look +
         "}" + wc + "]" + gun + "}]}");
  }
  AILook& look() { return *find("Turret")->GetComponent<AILook>(); }
  engine::GameObject* target() { return look().currentTarget(); }
  // Shots are read from the ammunition used up. A turret built without a gun reports 0.
  int shots() {
    auto* l = find("Turret")->GetComponentInChildren<TolmWeaponSystem::WeaponLauncher>();
    return l ? kAmmo - l->Ammo : 0;
  }
};

}  // namespace

TEST(TurretLook, WaitsForItsDrawnDelayCountedFromTheStartOfGameTime) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    TurretWorld t(R"({"TargetTag": ["Player"]})", object("P", "Player", {0, 0, 100}));
    // The seed is set after loading but before the first frame, so the delay read after that frame
    // was drawn from this seed.
    t.world.random.seed_(seed);
    t.frames(1);
    const float delay = t.look().startDelay();
    EXPECT_GE(delay, 0.0f);
    EXPECT_LE(delay, 10.0f);
    engine::Quaternion r0 = t.find("Turret")->transform().rotation();
    // The loop stops one frame short of the delay, so every tick in it lies before the delay and
    // must leave the turret without a target.
    while (t.world.time.time + testing_support::TestWorld::kFrame < delay) {
      t.frames(1);
      ASSERT_EQ(t.target(), nullptr);
    }
    EXPECT_EQ(t.find("Turret")->transform().rotation(), r0);
    t.frames(3);  // first request registers the tag, the next takes the target
    EXPECT_EQ(t.target(), t.find("P")) << "seed " << seed << " delay " << delay;
  }
}

// Near lies behind the turret at 200 and Far lies ahead at 300, so distance alone decides, not the
// direction the turret faces.
TEST(TurretLook, FirstSearchFindsNothingTheNextTakesTheNearest) {
  TurretWorld t(R"({"TargetTag": ["Enemy"], "RandomDelay": 0})",
                object("Far", "Enemy", {0, 0, 300}) + object("Near", "Enemy", {0, 0, -200}));
  t.frames(1);
  EXPECT_EQ(t.target(), nullptr);
  t.frames(1);
  EXPECT_EQ(t.target(), t.find("Near"));
}

// The player at 50 is the closest object, but Enemy comes later in the tag list and replaces it.
// Within that tag the nearer one wins, 200 against 300. Reordering TargetTag therefore changes the
// choice.
TEST(TurretLook, TheLastTagWithALiveEntryWinsEvenIfAnEarlierTagsEntryIsNearer) {
  TurretWorld t(R"({"TargetTag": ["Player", "Enemy"], "RandomDelay": 0})",
                object("P", "Player", {0, 0, 50}) + object("E1", "Enemy", {0, 0, 300}) + object("E2", "Enemy", {0, 0, 200}));
  t.frames(2);
  EXPECT_EQ(t.target(), t.find("E2"));
}

struct ConeCase {
  float degrees;
  bool fires;
};

class TurretCone : public ::testing::TestWithParam<ConeCase> {};

// The frames follow a fixed order: the first registers the tag, the second takes the target
// without firing, and the third turns and may fire once. A target at 30 degrees is still about
// 28.5 degrees off after the 5% turn and isn't fired at, while one at 20 degrees is about 19 off
// and is.
TEST_P(TurretCone, FiresOnlyWhenTheTargetIsWithinTheNarrowCone) {
  TurretWorld t(R"({"TargetTag": ["Enemy"], "RandomDelay": 0})", object("E", "Enemy", atAngle(GetParam().degrees, 200)));
  t.frames(2);
  ASSERT_EQ(t.target(), t.find("E"));
  EXPECT_EQ(t.shots(), 0);
  t.frames(1);  // first tracking tick: turns 5% of the way, then checks the cone
  EXPECT_EQ(t.shots(), GetParam().fires ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Angle, TurretCone,
                         ::testing::Values(ConeCase{30, false}, ConeCase{20, true}, ConeCase{0, true},
                                           ConeCase{90, false}, ConeCase{180, false}));

TEST(TurretLook, TurnsTowardTheTargetByNlerpWithThreeTimesTheFrameDelta) {
  TurretWorld t(R"({"TargetTag": ["Enemy"], "RandomDelay": 0})", object("E", "Enemy", atAngle(90, 200)));
  t.frames(2);
  t.frames(1);
  // One tick at 60 frames per second has a delta of 1/60 s, so the blend factor is 3/60 = 0.05.
  engine::Quaternion expected = engine::Quaternion::Lerp(engine::Quaternion::identity(),
                                                         engine::Quaternion::LookRotation(atAngle(90, 200)), 3.0f / 60.0f);
  // A quaternion and its negative describe the same rotation, so the absolute dot product is
  // compared with 1.
  EXPECT_NEAR(std::abs(engine::Quaternion::Dot(t.find("Turret")->transform().rotation(), expected)), 1.0f, 1e-5f);
  // In all this stays below the 3 s after which the target is given up, so the turret is still
  // tracking when its direction is checked. A dot product above 0.99 means it is within about 8
  // degrees of +X.
  t.seconds(2.5);
  EXPECT_GT(Vector3::Dot(t.find("Turret")->transform().forward(), Vector3(1, 0, 0)), 0.99f);
  EXPECT_GT(t.shots(), 0);
}

TEST(TurretLook, GivesTheTargetUpAfterThreeSecondsAndSearchesAgain) {
  TurretWorld t(R"({"TargetTag": ["Enemy"], "RandomDelay": 0})",
                object("First", "Enemy", {0, 0, 300}) + object("Later", "Enemy", {0, 0, 900}));
  t.frames(2);
  ASSERT_EQ(t.target(), t.find("First"));
  const double taken = t.world.time.time;
  // From here on a fresh search would prefer Later at 100 over First at 300. The loop's limit of 4
  // s keeps a turret that never lets go from hanging the test.
  t.find("Later")->transform().setPosition({0, 0, 100});  // nearer now, but the turret holds on
  while (t.target() == t.find("First") && t.world.time.time < taken + 4.0) t.frames(1);
  // Given up in the first tick more than 3 s after it was taken (float time: within a frame).
  EXPECT_EQ(t.target(), nullptr);
  EXPECT_GT(t.world.time.time, taken + 3.0 - 1e-4);
  EXPECT_LT(t.world.time.time, taken + 3.0 + 1.5 * testing_support::TestWorld::kFrame);
  // One frame is enough this time, because the tag was registered by the very first search.
  t.frames(1);
  EXPECT_EQ(t.target(), t.find("Later"));
}

TEST(TurretLook, ATargetThatDiesEndsTrackingAtOnce) {
  TurretWorld t(R"({"TargetTag": ["Enemy"], "RandomDelay": 0})",
                object("First", "Enemy", {0, 0, 300}) + object("Second", "Enemy", {0, 0, 500}));
  t.frames(3);
  // The registry's list was last refreshed while First was alive, so the next search still meets
  // its dead entry and must pass over it to reach Second.
  engine::Destroy(t.find("First"));
  t.frames(1);
  EXPECT_EQ(t.target(), nullptr);
  t.frames(1);
  EXPECT_EQ(t.target(), t.find("Second"));
}

// The turret searches for two tags, yet 45 frames give 45 lines: the message comes once per tick,
// not once per tag.
TEST(TurretLook, WithoutARegistryLogsAtEveryTickInWhichItSearches) {
  TurretWorld t(R"({"TargetTag": ["Enemy", "Player"], "RandomDelay": 0})", object("E", "Enemy", {0, 0, 100}), false);
  t.frames(45);
  EXPECT_EQ(t.logCount(CorvaneKit::kMissingRegistryLine), 45);
  EXPECT_EQ(t.target(), nullptr);
}

// At half a degree the target is well inside the cone, so the turret would fire if it could. It
// must still track and turn, and log nothing about the absent weapon. One second is short enough
// that the target isn't given up.
TEST(TurretLook, WithoutAWeaponControllerItTurnsWithoutFiring) {
  TurretWorld t(R"({"TargetTag": ["Enemy"], "RandomDelay": 0})", object("E", "Enemy", atAngle(0.5f, 200)), true, false);
  t.seconds(1);
  EXPECT_EQ(t.target(), t.find("E"));
  EXPECT_NE(t.find("Turret")->transform().rotation(), engine::Quaternion::identity());
  EXPECT_EQ(t.world.log.total(), 0);
}
