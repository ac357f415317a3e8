// The fight readouts on the player's aircraft: the hit arc and which way it turns, the arrows to
// enemies out of sight, the low-armour alarm, and the words the readouts use.
#include <gtest/gtest.h>

#include <cmath>

#include "HudTestKit.h"
#include "engine/input/Vibration.h"
#include "hud/EnemyArrow.h"
#include "hud/HitIndicator.h"
#include "hud/LowArmourWarning.h"
#include "hud/WeaponTitle.h"
#include "weapons/DamageManager.h"
#include "weapons/DamagePack.h"
#include "weapons/WeaponLauncher.h"

using namespace CorvaneKit;
using engine::GuiCommand;
using engine::Vector3;
using hud_test::textures;
using testing_support::TestWorld;

namespace {

// The player's aircraft at the origin, nose along +z; the camera sits on it looking the same way.
std::string scene(const std::string& components) {
  return R"({"objects":[
    {"name":"Cam","tag":"MainCamera","components":[{"type":"Camera"}]},
    {"name":"Jet","tag":"Player","components":[{"type":"Rigidbody","fields":{"useGravity":false}},
      {"type":"FlightSystem","enabled":false,"fields":{"HP":1000}})" +
         components + R"(]}]})";
}

engine::GameObject* object(TestWorld& t, const char* name, Vector3 at, const char* tag = "Untagged") {
  engine::GameObject* g = t.world.CreateObject(name);
  g->setTag(tag);
  g->transform().setPosition(at);
  return g;
}

int vibrations(TestWorld& t) { return t.world.slot<engine::VibrationQueue>().requested(); }

}  // namespace

TEST(HitIndicator, ShowsInTheHitsFrameTurnedTowardTheAttackerThenFades) {
  struct Case {
    Vector3 from;
    float bearing;  // degrees clockwise from straight ahead
  } cases[] = {{{100, 0, 0}, 90}, {{0, 0, -100}, 180}, {{-100, 0, 0}, -90}, {{0, 30, 100}, 0}};
  for (const Case& c : cases) {
    TestWorld t;
    hud_test::registerSizes();
    t.load(scene(R"(,{"type":"HitIndicator","fields":{"Arc":"bar","FlashSeconds":0.5}})"));
    t.frames(1);
    engine::GameObject* enemy = object(t, "Enemy", c.from, "Enemy");
    EXPECT_TRUE(textures(t, "bar").empty());

    t.find("Jet")->SendMessage("ApplyDamage", TolmWeaponSystem::DamagePack{10, enemy});
    t.frames(1);
    auto arcs = textures(t, "bar");
    ASSERT_EQ(arcs.size(), 1u) << c.bearing;
    EXPECT_NEAR(hud_test::turnAbout(arcs[0].matrix, {640, 360}), c.bearing, 0.5f);
    EXPECT_LT(arcs[0].rect.y + arcs[0].rect.height, 360.0f);  // drawn above the centre, then turned
    EXPECT_EQ(vibrations(t), 1);

    t.seconds(0.3);
    ASSERT_EQ(textures(t, "bar").size(), 1u);
    EXPECT_LT(textures(t, "bar")[0].color.a, arcs[0].color.a);  // fading
    t.seconds(0.3);
    EXPECT_TRUE(textures(t, "bar").empty());
  }
}

TEST(HitIndicator, AHitWithNoAttackerLightsEverySide) {
  TestWorld t;
  hud_test::registerSizes();
  t.load(scene(R"(,{"type":"HitIndicator","fields":{"Arc":"bar"}})"));
  t.frames(1);
  t.find("Jet")->SendMessage("ApplyDamage", 5);
  t.frames(1);
  EXPECT_EQ(textures(t, "bar").size(), 4u);
}

TEST(EnemyArrow, PointsAtEnemiesOutOfSightNearestFirst) {
  TestWorld t;
  hud_test::registerSizes();
  t.load(scene(R"(,{"type":"EnemyArrow","fields":{"Arrow":"t32","MaxArrows":2,"Range":5000}})"));
  t.frames(1);
  object(t, "Ahead", {0, 0, 500}, "Enemy");      // in view: its marker shows, no arrow
  object(t, "Behind", {0, 0, -300}, "Enemy");
  object(t, "Right", {400, 0, 0}, "Enemy");
  object(t, "FarLeft", {-900, 0, 0}, "Enemy");   // beyond the two nearest
  object(t, "TooFar", {0, 0, -6000}, "Enemy");   // beyond Range
  object(t, "Friend", {0, 0, -100}, "Player");   // not a listed tag
  t.frames(1);
  auto arrows = textures(t, "t32");
  ASSERT_EQ(arrows.size(), 2u);
  auto* ea = t.find("Jet")->GetComponent<EnemyArrow>();
  const auto& marks = ea->marks();
  ASSERT_EQ(marks.size(), 2u);
  // Behind reads as below the crosshair, the right one to its right; both on the ellipse.
  EXPECT_NEAR(marks[0].angle, 180, 0.5f);
  EXPECT_NEAR(marks[0].centre.x, 640, 0.5f);
  EXPECT_NEAR(marks[0].centre.y, 360 + 0.36f * 720, 0.5f);
  EXPECT_NEAR(marks[1].angle, 90, 0.5f);
  EXPECT_NEAR(marks[1].centre.x, 640 + 0.30f * 1280, 0.5f);
  EXPECT_NEAR(hud_test::turnAbout(arrows[0].matrix, marks[0].centre), 180, 0.5f);
}

TEST(LowArmourWarning, AlarmsOnceEachTimeTheArmourDropsIntoTheBand) {
  TestWorld t;
  t.load(scene(R"(,{"type":"LowArmourWarning","fields":{"Threshold":0.3,"Sound":"armour_warning"}})"));
  t.frames(1);
  auto* warn = t.find("Jet")->GetComponent<LowArmourWarning>();
  auto* hp = t.find("Jet")->GetComponent<TolmWeaponSystem::DamageManager>();
  auto hit = [&](int d) {
    t.find("Jet")->SendMessage("ApplyDamage", d);
    t.frames(1);
  };
  hit(600);  // 40 % left
  EXPECT_FALSE(warn->warning());
  EXPECT_EQ(vibrations(t), 0);
  hit(150);  // 25 %
  EXPECT_TRUE(warn->warning());
  EXPECT_EQ(vibrations(t), 1);
  EXPECT_NE(hud_test::labelled(t, "LOW ARMOUR"), nullptr);
  hit(50);  // deeper in the band: no second alarm
  EXPECT_EQ(vibrations(t), 1);
  hp->HP = 900;  // repaired
  t.frames(1);
  EXPECT_FALSE(warn->warning());
  EXPECT_EQ(hud_test::labelled(t, "LOW ARMOUR"), nullptr);
  hit(700);
  EXPECT_EQ(vibrations(t), 2);
}

TEST(FightWords, WeaponTitlesAndAmmunition) {
  EXPECT_EQ(WeaponTitle("Cannon"), "CANNON");
  EXPECT_EQ(WeaponTitle("MissileRack"), "MISSILE RACK");
  EXPECT_EQ(WeaponTitle("RayGun"), "RAY GUN");
  EXPECT_EQ(WeaponTitle("Twin_cannon"), "TWIN CANNON");

  TestWorld t;
  auto* l = t.world.CreateObject("Cannon")->AddComponent<TolmWeaponSystem::WeaponLauncher>();
  struct Case {
    int ammo;
    float reload;
    bool infinite;
    const char* text;
  } cases[] = {{12, 0, false, "12"}, {0, 0.63f, false, "RELOAD 37%"}, {0, 0, false, "0"}, {5, 0, true, ""}};
  for (const Case& c : cases) {
    l->Ammo = c.ammo;
    l->ReloadingProcess = c.reload;
    l->InfinityAmmo = c.infinite;
    EXPECT_EQ(AmmoText(*l), c.text);
  }
}
