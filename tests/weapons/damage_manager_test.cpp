/*
 * Sends hits to a DamageManager and checks hit points, death, the spawned effect and what the
 * mission flow is told. Target builds a scene with one damageable object and sends it hits by
 * message, either as a DamagePack with an owner or as a plain integer. DeathCounter and
 * FakeMission record what the manager announces. Hits and deaths take effect inside the call,
 * while destruction shows only after a frame, so the tests read the dying object's components
 * before running one.
 */
#include <gtest/gtest.h>

#include <string>

#include "pool_fixture.h"
#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody.h"
#include "weapons/DamageManager.h"
#include "weapons/GameSeams.h"

using engine::Quaternion;
using engine::Vector3;
using pool_test::PoolScene;
using TolmWeaponSystem::DamageManager;
using TolmWeaponSystem::DamagePack;

namespace {

/// Counts "OnDead" on its object.
class DeathCounter : public engine::Behaviour {
 public:
  // Exposes the method under the name "OnDead", so that a message sent by that string can reach
  // it.
  static void Reflect(engine::Fields<DeathCounter>& f) { f.Method("OnDead", &DeathCounter::OnDead); }
  void OnDead() { ++deaths; }
  int deaths = 0;
};
// Lets the scene JSON below create the component by its type name.
CORVANE_COMPONENT(DeathCounter)

/// Stands in for the level's mission flow.
class FakeMission : public engine::Behaviour, public TolmWeaponSystem::MissionStatus {
 public:
  // Registers as the current mission already in Awake, so loading the object is enough and the
  // tests need no frame before the first hit.
  void Awake() override { Register(*this, *this); }
  void SetPlayerHealth(float f) override {
    slider = f;
    // Counting the writes separates "never written" from "written with some value", which the
    // slider alone could not show.
    ++sliderWrites;
  }
  // The divisor for the slider value; a test sets it to 0 to check that no division takes place.
  int PlayerInitailHealth() const override { return initial; }
  void SetFailed() override { failbool = true; }
  // The remaining members only satisfy the interface; no test here reads them.
  int Enemieskilled() const override { return 0; }
  void SetEnemieskilled(int) override {}
  int levelselected() const override { return 0; }
  void SetEnemyText(const std::string&) override {}
  float slider = -1;
  int sliderWrites = 0;
  int initial = 100;
  bool failbool = false;
};
CORVANE_COMPONENT(FakeMission)

struct Target {
  // Holds the world that owns the objects behind the three pointers below. After a lethal hit and
  // one frame those pointers dangle, so look the object up by name from then on.
  PoolScene s;
  engine::GameObject* obj;
  DamageManager* dm;
  DeathCounter* deaths;
  explicit Target(const std::string& tag = "Enemy", int hp = 100) {
    s.t.load(R"({"objects":[{"name":"Target","tag":")" + tag + R"(","components":[
      {"type":"DamageManager","fields":{"HP":)" + std::to_string(hp) + R"(}},{"type":"DeathCounter"}]},
      {"name":"Shooter"}]})");
    obj = s.t.find("Target");
    dm = obj->GetComponent<DamageManager>();
    deaths = obj->GetComponent<DeathCounter>();
  }
  // The payload type selects the form of ApplyDamage: a DamagePack carries an owner, the integer
  // in intHit does not.
  void packHit(int damage, engine::GameObject* owner) {
    obj->SendMessage("ApplyDamage", DamagePack{damage, owner}, engine::SendMessageOptions::DontRequireReceiver);
  }
  void intHit(int damage) { obj->SendMessage("ApplyDamage", damage, engine::SendMessageOptions::DontRequireReceiver); }
};

struct HitCase {
  const char* name;
  int hp;
  int damage;
  int hpAfter;
  bool dies;
};

class DamageHit : public ::testing::TestWithParam<HitCase> {};

// Each case runs on a fresh target for both forms. HP and the death count are read before the
// frame, because that frame removes a dead object.
TEST_P(DamageHit, BothFormsSubtractAndDieAtZeroOrBelow) {
  const HitCase& c = GetParam();
  for (bool pack : {true, false}) {
    Target x("Enemy", c.hp);
    if (pack)
      x.packHit(c.damage, x.s.t.find("Shooter"));
    else
      x.intHit(c.damage);
    EXPECT_EQ(x.dm->HP, c.hpAfter) << (pack ? "pack" : "int");
    EXPECT_EQ(x.deaths->deaths, c.dies ? 1 : 0) << (pack ? "pack" : "int");
    x.s.t.frames(1);
    EXPECT_EQ(x.s.t.find("Target") == nullptr, c.dies);
  }
}

// HP is not clamped either way: 100 - 250 gives -150 and 100 + 50 gives 150. A target that starts
// at 0 or below ignores hits, healing included: at 0 HP a damage of -30 leaves 0, not 30, and
// announces no death.
INSTANTIATE_TEST_SUITE_P(Cases, DamageHit,
                         ::testing::Values(HitCase{"Partial", 100, 30, 70, false},
                                           HitCase{"ExactlyZero", 100, 100, 0, true},
                                           HitCase{"Overkill", 100, 250, -150, true},
                                           HitCase{"NegativeDamageHealsWithoutCap", 100, -50, 150, false},
                                           HitCase{"AlreadyDeadIgnored", -5, 30, -5, false},
                                           HitCase{"ZeroHpIgnored", 0, -30, 0, false},
                                           HitCase{"ZeroDamage", 1, 0, 1, false}),
                         [](const ::testing::TestParamInfo<HitCase>& i) { return std::string(i.param.name); });

TEST(DamageManager, PackHitsRecordTheOwnerIntegerHitsLeaveIt) {
  Target x;
  engine::GameObject* shooter = x.s.t.find("Shooter");
  x.packHit(10, shooter);
  EXPECT_EQ(x.dm->LatestHit.get(), shooter);
  x.intHit(10);
  EXPECT_EQ(x.dm->LatestHit.get(), shooter);
  x.packHit(10, nullptr);  // overwritten also with none
  EXPECT_FALSE(x.dm->LatestHit);
  EXPECT_EQ(x.dm->HP, 70);
}

// The killing hit has no owner and the next one names Shooter, so an empty LatestHit proves that
// the later hit was dropped before its owner was stored.
TEST(DamageManager, SecondHitInTheSameFrameAfterDeathChangesNothing) {
  Target x;
  engine::GameObject* wreck = x.s.pooledTemplate("Wreck", 0);
  x.dm->Effect = wreck;
  x.packHit(100, nullptr);
  x.packHit(100, x.s.t.find("Shooter"));
  x.intHit(5);
  EXPECT_EQ(x.dm->HP, 0);
  EXPECT_EQ(x.deaths->deaths, 1);
  EXPECT_FALSE(x.dm->LatestHit);  // the ignored hit did not record its owner
  EXPECT_EQ(x.s.pool().instanceCount(), 1u);  // one effect
}

// Calls Dead directly, without a hit. The unchanged creation count shows that nothing was spawned
// in place of the unset effect.
TEST(DamageManager, DeathWithoutEffectStillRemovesAndAnnounces) {
  Target x;
  const uint64_t created = x.s.t.world.objectsCreated();
  x.dm->Dead();
  EXPECT_EQ(x.deaths->deaths, 1);
  EXPECT_EQ(x.s.t.world.objectsCreated(), created);
  x.s.t.frames(1);
  EXPECT_EQ(x.s.t.find("Target"), nullptr);
}

TEST(DamageManager, EffectComesFromThePoolWhenItCanOtherwiseIsCloned) {
  for (bool pooledEffect : {true, false}) {
    Target x;
    x.obj->transform().setPosition({4, 5, 6});
    engine::GameObject* wreck = x.s.pooledTemplate("Wreck", 0, pooledEffect);
    x.dm->Effect = wreck;
    // Read after the template is made, so the difference counts only the effect. Both variants
    // create one object, but only the poolable one shows up in the pool's instance count.
    const uint64_t created = x.s.t.world.objectsCreated();
    x.intHit(100);
    EXPECT_EQ(x.s.t.world.objectsCreated(), created + 1);
    EXPECT_EQ(x.s.pool().instanceCount(), pooledEffect ? 1u : 0u);
    // A newly created object is last in the world's list, which is how these tests find the
    // effect.
    engine::GameObject* spawned = x.s.t.world.objects().back();
    EXPECT_EQ(spawned->transform().position(), (Vector3{4, 5, 6}));
  }
}

// PoolScene(false) leaves out the pool manager, so even an effect that could be pooled has to be
// cloned.
TEST(DamageManager, EffectWithoutPoolManagerIsCloned) {
  PoolScene s(false);
  s.t.load(R"({"objects":[{"name":"Target","components":[{"type":"DamageManager"}]}]})");
  engine::GameObject* wreck = s.pooledTemplate("Wreck", 0);
  auto* dm = s.t.find("Target")->GetComponent<DamageManager>();
  dm->Effect = wreck;
  const uint64_t created = s.t.world.objectsCreated();
  dm->ApplyDamage(100);
  EXPECT_EQ(s.t.world.objectsCreated(), created + 1);
}

TEST(DamageManager, WreckageInheritsTheDyingBodysVelocity) {
  Target x;
  auto* body = x.obj->AddComponent<engine::Rigidbody>();
  body->useGravity = false;
  engine::GameObject* wreck = x.s.pooledTemplate("Wreck", 0);
  wreck->AddComponent<engine::Rigidbody>()->useGravity = false;
  x.dm->Effect = wreck;
  // Set directly on a body without gravity, and no frame runs before the check, so the wreck must
  // show the same 80.
  body->setVelocity({0, 0, 80});
  x.intHit(100);
  engine::GameObject* spawned = x.s.t.world.objects().back();
  // If this were still the dying object, its own velocity of 80 would satisfy the next check.
  ASSERT_NE(spawned, x.obj);
  EXPECT_NEAR(spawned->GetComponent<engine::Rigidbody>()->velocity().z, 80, 1e-3);
}

TEST(DamageManager, PooledHolderGoesBackToThePoolAndIsNotDestroyed) {
  PoolScene s;
  engine::GameObject* tpl = s.t.world.CreateTemplate("Drone");
  tpl->AddComponent<TolmWeaponSystem::ObjectPool>();
  tpl->AddComponent<DamageManager>();
  tpl->AddComponent<DeathCounter>();
  engine::GameObject* drone = s.pool().Instantiate(tpl, {}, Quaternion::identity());
  drone->GetComponent<DamageManager>()->ApplyDamage(100);
  EXPECT_FALSE(drone->activeSelf());
  EXPECT_FALSE(drone->GetComponent<TolmWeaponSystem::ObjectPool>()->Active);
  // "OnDead" is sent after the return; the engine delivers nothing to an inactive object.
  EXPECT_EQ(drone->GetComponent<DeathCounter>()->deaths, 0);
  // A pending destruction would take effect in this frame, so the Ref still being set shows that
  // the drone was only returned.
  s.t.frames(1);
  EXPECT_TRUE(engine::Ref<engine::GameObject>(drone));
  // Reused from the pool, it keeps the HP it died with.
  EXPECT_EQ(s.pool().Instantiate(tpl, {}, Quaternion::identity()), drone);
  EXPECT_EQ(drone->GetComponent<DamageManager>()->HP, 0);
}

TEST(DamageManager, PlayerBranchesReachTheMissionFlow) {
  Target x("Player");
  // Loading adds to the scene instead of replacing it, so the pointers in x stay usable.
  x.s.t.load(R"({"objects":[{"name":"Mission","components":[{"type":"FakeMission"}]}]})");
  auto* mission = x.s.t.find("Mission")->GetComponent<FakeMission>();
  // The slider gets remaining HP over initial health: 70 / 100 = 0.7. The integer hit lowers HP to
  // 40 without a write, and the last pack gives (40 - 60) / 100 = -0.2.
  x.packHit(30, x.s.t.find("Shooter"));
  EXPECT_FLOAT_EQ(mission->slider, 0.7f);
  x.intHit(30);  // integer hits leave the slider alone
  EXPECT_FLOAT_EQ(mission->slider, 0.7f);
  EXPECT_EQ(x.dm->HP, 40);
  x.packHit(60, nullptr);
  EXPECT_FLOAT_EQ(mission->slider, -0.2f);  // not clamped here
  EXPECT_TRUE(mission->failbool);

  Target y("Player");
  y.s.t.load(R"({"objects":[{"name":"Mission","components":[{"type":"FakeMission"}]}]})");
  auto* m2 = y.s.t.find("Mission")->GetComponent<FakeMission>();
  m2->initial = 0;  // no divisor: the slider is left alone instead of getting inf/NaN
  y.packHit(10, nullptr);
  EXPECT_EQ(m2->sliderWrites, 0);
  // HP goes from 90 to -10, so the failure is reported even though the slider was never written.
  y.intHit(100);
  EXPECT_TRUE(m2->failbool);  // an integer death still fails the mission
}

TEST(DamageManager, PlayerBranchesAreSkippedWithoutAMissionFlow) {
  Target x("Player");
  EXPECT_EQ(TolmWeaponSystem::MissionStatus::Current(), nullptr);
  x.packHit(100, nullptr);
  EXPECT_EQ(x.deaths->deaths, 1);
  // The world's log lines end up here, so an error logged during the hit would make this fail.
  EXPECT_TRUE(x.s.t.lines.empty());  // no hook error
}

// The hit is lethal and a mission is registered, so the tag alone keeps the mission untouched.
TEST(DamageManager, EnemyTagDoesNotTouchTheMission) {
  Target x("Enemy");
  x.s.t.load(R"({"objects":[{"name":"Mission","components":[{"type":"FakeMission"}]}]})");
  auto* mission = x.s.t.find("Mission")->GetComponent<FakeMission>();
  x.packHit(100, nullptr);
  EXPECT_EQ(mission->sliderWrites, 0);
  EXPECT_FALSE(mission->failbool);
}

}  // namespace
