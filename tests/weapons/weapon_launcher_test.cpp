// A launcher's fire timer, barrels, magazine and reload, lock-on, spawning and hand-over, and the
// crosshair and lock frames it draws in the GUI pass.
#include <gtest/gtest.h>

#include <cmath>

#include "WeaponsTestKit.h"
#include "engine/audio/Audio.h"
#include "engine/gui/Gui.h"
#include "engine/physics/Rigidbody.h"
#include "weapons/Damage.h"
#include "weapons/MoverBullet.h"
#include "weapons/ObjectPool.h"
#include "weapons/WeaponLauncher.h"

using namespace TolmWeaponSystem;
using engine::GuiCommand;
using engine::Vector3;
using testing_support::TestWorld;
using weapons_test::AssetDir;
using weapons_test::countNamed;

namespace {

// A projectile that stays where it is spawned (no body) for 5 s, with a dealer and a mover so the
// hand-over can be read back.
void writeTemplates(AssetDir& dir) {
  dir.prefab("Shot", R"({"name":"Shot","tag":"Shot","components":[
      {"type":"MoverBullet","fields":{"Lifetime":5}},{"type":"Damage"}]})");
  // Neither Flash nor Casing carries an ObjectPool, so tests using them exercise the launcher's
  // path for plain clones; the pooled path has its own templates further down.
  dir.prefab("Flash", R"({"name":"Flash"})");
  dir.prefab("Casing", R"({"name":"Casing"})");
}

// A scene with one launcher at the origin, facing +z, under a root named Jet. P0 to P2 serve as
// barrel points and S0 to S2 as ejection points, each at its own position so a spawned object's
// place tells which one was used. `launcherFields` is pasted in as the launcher's JSON fields.
// `extraObjects` lands right after the Jet object in the array, so when not empty it must begin
// with a comma.
struct Range {
  AssetDir dir;
  TestWorld t;
  WeaponLauncher* gun = nullptr;
  explicit Range(const std::string& launcherFields, const std::string& extraObjects = "") {
    // The launcher fields name templates as `prefab:Shot` and the like, so the templates are
    // written and the directory is attached to the world before the scene loads.
    writeTemplates(dir);
    dir.use(t);
    t.load(R"({"objects":[{"name":"Jet","children":[{"name":"Gun","components":[{"type":"WeaponLauncher","fields":)" +
           launcherFields + R"(}],"children":[{"name":"P0","transform":{"position":[-1,0,0]}},
             {"name":"P1","transform":{"position":[0,1,0]}},{"name":"P2","transform":{"position":[1,0,0]}},
             {"name":"S0","transform":{"position":[-5,0,0]}},{"name":"S1","transform":{"position":[0,5,0]}},
             {"name":"S2","transform":{"position":[5,0,0]}}]}]})" +
           extraObjects + "]}");
    // Borrowed from the scene in `t`; it must not be used once that object is destroyed.
    gun = t.find("Jet/Gun")->GetComponent<WeaponLauncher>();
  }
  /// Scene objects named Shot, newest last.
  std::vector<engine::GameObject*> shots() {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* g : t.world.objects())
      if (g->name == "Shot" && !g->destroyPending()) out.push_back(g);
    return out;
  }
};

}  // namespace

// Frames are 1/60 s, so 0.2 s is 12 frames, and a wait that must be exceeded ends on the 13th.
// Shots then fall near frames 7, 20, 33, 46, 59, 72 and 85: seven in the 90 run, one more than the
// test demands. The large magazine keeps reloading out of the picture.
TEST(WeaponLauncher, ShotsComeMoreThanTwiceTheFireRateApart) {
  Range r(R"({"Missile":"prefab:Shot","FireRate":0.1,"Ammo":1000,"AmmoMax":1000})");
  std::vector<double> times;
  for (int i = 0; i < 90; ++i) {
    r.t.frames(1);
    // Shoot is called every frame, and a drop in the round count is what shows that a call really
    // fired.
    const int before = r.gun->Ammo;
    r.gun->Shoot();
    if (r.gun->Ammo < before) times.push_back(r.t.world.time.time);
  }
  // Has to be an ASSERT: the next lines index `times[0]`, which an empty vector would not have.
  ASSERT_GE(times.size(), 6u);
  EXPECT_GT(times[0], 0.1);
  EXPECT_LT(times[0], 0.1 + 1.5 / 60);
  for (size_t i = 1; i < times.size(); ++i) {
    EXPECT_GT(times[i] - times[i - 1], 0.2 - 1e-4);          // never at 2 × FireRate exactly
    EXPECT_LT(times[i] - times[i - 1], 0.2 + 1.5 / 60);      // but at the first frame after it
  }
}

TEST(WeaponLauncher, OneShotOfFiveBulletsUsesOneRoundOneFlashOneShellOneSound) {
  Range r(R"({"Missile":"prefab:Shot","Muzzle":"prefab:Flash","Shell":"prefab:Casing","NumBullet":5,
              "Spread":5,"SoundGun":["cannon"],"MuzzleLifeTime":0.5})");
  weapons_test::SoundLog sounds(r.t.world);
  r.t.seconds(0.5);
  r.gun->Shoot();
  // Ammo is not among the fields, so it starts at its default of 10. Five bullets leave in one
  // shot, yet a single round is taken: 10 - 1 = 9.
  EXPECT_EQ(r.gun->Ammo, 9);
  EXPECT_EQ(countNamed(r.t.world, "Shot"), 5);
  EXPECT_EQ(countNamed(r.t.world, "Flash"), 1);
  EXPECT_EQ(countNamed(r.t.world, "Casing"), 1);
  r.t.frames(1);
  EXPECT_EQ(sounds.count("cannon"), 1);
  // Independent spreads: five different directions, all within 5 hundredths of the forward axis.
  auto shots = r.shots();
  for (size_t i = 0; i < shots.size(); ++i) {
    Vector3 f = shots[i]->transform().forward();
    // With sideways offsets of at most 0.05 on each axis, the worst direction is about (0.05,
    // 0.05, 1), whose normalised z is about 0.997, so 0.99 leaves some slack.
    EXPECT_GT(f.z, 0.99f);
    // Comparing each shot only with the earlier ones covers all ten pairs once.
    for (size_t j = 0; j < i; ++j) EXPECT_NE(f, shots[j]->transform().forward());
  }
  // Without a pool the flash is a plain clone destroyed after its lifetime; shots stay.
  r.t.seconds(0.6);
  EXPECT_EQ(countNamed(r.t.world, "Flash"), 0);
  EXPECT_EQ(countNamed(r.t.world, "Shot"), 5);
}

// Only exactly -1 means "not set". The cases -2 and -0.5 guard against a test such as `< 0`, which
// would wrongly keep the template's value of 4.
TEST(WeaponLauncher, FlashAndShellLifetimesReachThePooledInstancesNegativeOnesToo) {
  struct Case {
    float asked, expected;  // -1 keeps the template's own lifetime; any other value replaces it
  } cases[] = {{-1, 4}, {-2, -2}, {-0.5f, -0.5f}, {0.25f, 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    AssetDir dir;
    writeTemplates(dir);
    // The template lifetime of 4 differs from every value asked for, so an untouched instance
    // cannot be mistaken for one the launcher has written to.
    dir.prefab("PooledFlash", R"({"name":"PooledFlash","components":[{"type":"ObjectPool","fields":{"LifeTime":4}}]})");
    dir.prefab("PooledCasing", R"({"name":"PooledCasing","components":[{"type":"ObjectPool","fields":{"LifeTime":4}}]})");
    TestWorld t;
    dir.use(t);
    const std::string life = std::to_string(c.asked);
    t.load(std::string(R"({"objects":[)") + weapons_test::kPoolObject +
           R"(,{"name":"Gun","components":[{"type":"WeaponLauncher","fields":{"Missile":"prefab:Shot",
             "Muzzle":"prefab:PooledFlash","Shell":"prefab:PooledCasing","MuzzleLifeTime":)" + life +
           R"(,"ShellLifeTime":)" + life + "}}]}]}");
    t.seconds(0.5);
    // The instances are inspected straight after the shot with no frame in between, so even the
    // 0.25 s lifetime has not run out when it is read.
    t.find("Gun")->GetComponent<WeaponLauncher>()->Shoot();
    for (const char* name : {"PooledFlash", "PooledCasing"}) {
      engine::GameObject* g = weapons_test::firstNamed(t.world, name);
      ASSERT_TRUE(g) << name;
      EXPECT_FLOAT_EQ(g->GetComponent<ObjectPool>()->LifeTime, c.expected) << name;
    }
  }
}

// The shared index moves on after the projectile is placed and before the shell is. Shot 0 leaves
// P0, the index becomes 1, and its casing drops at S1; shot 2 leaves P2, the index wraps to 0, and
// its casing drops at S0. Moving the step after the shell would pair P0 with S0 and fail here.
TEST(WeaponLauncher, BarrelPointsCycleAndShellsUseTheAdvancedIndex) {
  Range r(R"({"Missile":"prefab:Shot","Shell":"prefab:Casing","Spread":0,"InfinityAmmo":true,
              "MissileOuter":["/Jet/Gun/P0","/Jet/Gun/P1","/Jet/Gun/P2"],
              "ShellOuter":["/Jet/Gun/S0","/Jet/Gun/S1","/Jet/Gun/S2"]})");
  const Vector3 barrels[] = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}};
  const Vector3 ejects[] = {{0, 5, 0}, {5, 0, 0}, {-5, 0, 0}, {0, 5, 0}};
  for (int i = 0; i < 4; ++i) {
    r.t.seconds(0.25);
    r.gun->Shoot();
    // The shot has no body and stays put, so its position is still the barrel point it was spawned
    // at.
    EXPECT_EQ(r.shots().back()->transform().position(), barrels[i]) << "shot " << i;
    engine::GameObject* casing = nullptr;
    // Earlier casings may still be around; the loop keeps the last match, which is the newest.
    for (engine::GameObject* g : r.t.world.objects())
      if (g->name == "Casing" && !g->destroyPending()) casing = g;
    ASSERT_TRUE(casing);
    EXPECT_EQ(casing->transform().position(), ejects[i]) << "shot " << i;
  }
}

// Three barrels drive the index through 0, 1 and 2 while there is one ejection point. The index
// must be wrapped to the length of the ejection list too, so all four casings come out at S1.
TEST(WeaponLauncher, FewerEjectionPointsThanBarrelsWrapInsteadOfOverrunning) {
  Range r(R"({"Missile":"prefab:Shot","Shell":"prefab:Casing","InfinityAmmo":true,
              "MissileOuter":["/Jet/Gun/P0","/Jet/Gun/P1","/Jet/Gun/P2"],"ShellOuter":["/Jet/Gun/S1"]})");
  for (int i = 0; i < 4; ++i) {
    r.t.seconds(0.25);
    r.gun->Shoot();
  }
  EXPECT_EQ(countNamed(r.t.world, "Casing"), 4);
  for (engine::GameObject* g : r.t.world.objects()) {
    if (g->name != "Casing") continue;
    EXPECT_EQ(g->transform().position(), (Vector3{0, 5, 0}));
  }
}

// The second shot empties the magazine at 0.6 s and the reload starts one frame later. After 0.3 s
// more, 17 frames of the 1 s reload are done, so ReloadingProcess, which counts down from 1, reads
// about 1 - 17/60 = 0.72.
TEST(WeaponLauncher, ReloadsAfterTheLastRoundWhileSelected) {
  Range r(R"({"Missile":"prefab:Shot","Ammo":2,"AmmoMax":5,"ReloadTime":1,"OnActive":true,
              "SoundReloading":"reload","SoundReloaded":"click"})");
  weapons_test::SoundLog sounds(r.t.world);
  r.t.seconds(0.3);
  r.gun->Shoot();
  r.t.seconds(0.3);
  r.gun->Shoot();
  EXPECT_EQ(r.gun->Ammo, 0);
  r.t.seconds(0.3);
  r.gun->Shoot();  // empty: nothing happens
  EXPECT_EQ(r.shots().size(), 2u);
  EXPECT_TRUE(r.gun->Reloading);
  EXPECT_EQ(sounds.count("reload"), 1);
  EXPECT_GT(r.gun->ReloadingProcess, 0.6f);
  EXPECT_LT(r.gun->ReloadingProcess, 0.8f);
  // Brings the reload to 59 of its 60 frames, so it is still running; the two frames after that
  // carry it past the end.
  r.t.seconds(0.7);
  EXPECT_TRUE(r.gun->Reloading);
  r.t.frames(2);
  EXPECT_FALSE(r.gun->Reloading);
  // The magazine is filled to AmmoMax, not to the 2 rounds it started with.
  EXPECT_EQ(r.gun->Ammo, 5);
  EXPECT_EQ(sounds.count("click"), 1);
  // The progress is not reset on completion; it is left at or just under zero, so readers must
  // allow for a slightly negative value.
  EXPECT_LE(r.gun->ReloadingProcess, 0.0f);
}

TEST(WeaponLauncher, ReloadProgressIsNotWrittenInTheFrameTheReloadStarts) {
  // The 0.25 is a marker no reload would produce on its first frame; finding it unchanged shows
  // that the starting frame leaves the progress alone. The value 1 - 1/60 on the next frame
  // follows from a default ReloadTime of 1 s.
  Range r(R"({"Ammo":0,"OnActive":true,"ReloadingProcess":0.25})");
  r.t.frames(1);
  EXPECT_TRUE(r.gun->Reloading);
  EXPECT_FLOAT_EQ(r.gun->ReloadingProcess, 0.25f);
  r.t.frames(1);
  EXPECT_NEAR(r.gun->ReloadingProcess, 1.0f - 1.0f / 60, 1e-3f);
}

// What stops is the check, not the clock. While OnActive is false a reload neither starts nor
// finishes, but its due time does not shift: after 1 s deselected, the 0.5 s reload completes on
// the first active frame instead of needing its remaining 0.3 s.
TEST(WeaponLauncher, ADeselectedLauncherPausesItsReload) {
  Range r(R"({"Ammo":0,"ReloadTime":0.5})");
  r.t.seconds(1);
  EXPECT_FALSE(r.gun->Reloading);
  r.gun->OnActive = true;
  r.t.frames(1);
  EXPECT_TRUE(r.gun->Reloading);
  r.t.seconds(0.2);
  r.gun->OnActive = false;  // interrupted: finished at the first active frame after it is due
  r.t.seconds(1);
  EXPECT_TRUE(r.gun->Reloading);
  EXPECT_EQ(r.gun->Ammo, 0);
  r.gun->OnActive = true;
  r.t.frames(1);
  EXPECT_FALSE(r.gun->Reloading);
  EXPECT_EQ(r.gun->Ammo, 10);
}

// With InfinityAmmo the count reads 0 after a single shot, which is enough to start a reload. The
// 5 s ReloadTime makes sure the second shot, about half a second later, falls inside that reload,
// and it must still fire.
TEST(WeaponLauncher, InfiniteAmmoCyclesTheReloadWithoutHoldingShotsBack) {
  Range r(R"({"Missile":"prefab:Shot","InfinityAmmo":true,"AmmoMax":7,"ReloadTime":5,"OnActive":true})");
  r.t.seconds(0.5);
  r.gun->Shoot();
  EXPECT_EQ(r.gun->Ammo, 0);
  r.t.frames(1);
  EXPECT_TRUE(r.gun->Reloading);
  r.t.seconds(0.5);
  r.gun->Shoot();
  EXPECT_EQ(r.shots().size(), 2u);
}

// The scene gives the gun neither an Owner nor an AudioSource, so both must come from the launcher
// itself. The owner is the top of the hierarchy, Jet, and not the Gun object holding the
// component.
TEST(WeaponLauncher, TakesTheRootAsOwnerAndGetsAnAudioSource) {
  Range r(R"({"Missile":"prefab:Shot"})");
  r.t.frames(1);
  EXPECT_EQ(r.gun->Owner.get(), r.t.find("Jet"));
  EXPECT_NE(r.t.find("Jet/Gun")->GetComponent<engine::AudioSource>(), nullptr);
}

TEST(WeaponLauncher, HandsOwnerTagsAndTheLockToWhatItFires) {
  Range r(R"({"Missile":"prefab:Shot","Seeker":true,"TimeToLock":0.5,"IgnoreTag":["Friend"],
              "TargetTag":["Enemy"],"OnActive":true})",
          R"(,{"name":"Bandit","tag":"Enemy","transform":{"position":[0,0,100]}})");
  r.t.seconds(0.6);
  ASSERT_EQ(r.gun->lockedTarget(), r.t.find("Bandit"));
  r.gun->Shoot();
  engine::GameObject* shot = r.shots().back();
  auto* dealer = shot->GetComponent<Damage>();
  auto* mover = shot->GetComponent<MoverBullet>();
  EXPECT_EQ(dealer->Owner.get(), r.t.find("Jet"));
  // `sameArray` is used here rather than comparing the tags one by one, as the check is on the
  // array itself.
  EXPECT_TRUE(dealer->TargetTag.sameArray(r.gun->TargetTag));
  EXPECT_TRUE(dealer->IgnoreTag.sameArray(r.gun->IgnoreTag));
  EXPECT_EQ(mover->Owner.get(), r.t.find("Jet"));
  EXPECT_EQ(mover->Target.get(), r.t.find("Bandit"));
  EXPECT_TRUE(mover->IgnoreTag.sameArray(r.gun->IgnoreTag));
}

// AimPoint starts at zero, so z = 0 in a case means it was never written. The wall is 1 thick and
// centred at 40, which puts its near face at 39.5. In the last case the ray meets the ball first
// and stops there: the launcher does not look past it to the wall.
TEST(WeaponLauncher, AimsAtTheFirstSurfaceOnlyWhenSnappingAndNotAtItsOwnShots) {
  // A wall 40 ahead, and in one case a ball with the projectile's tag 20 ahead.
  const std::string wall = R"(,{"name":"Wall","transform":{"position":[0,0,40]},
        "components":[{"type":"BoxCollider","fields":{"size":[20,20,1]}}]})";
  const std::string ownShot = R"(,{"name":"OwnShot","tag":"Shot","transform":{"position":[0,0,20]},
        "components":[{"type":"SphereCollider","fields":{"radius":1}}]})";
  struct Case {
    const char* name;
    const char* fields;
    bool ownShotAhead;
    float aimZ;
    const char* aimObject;  // nullptr: absent
  };
  const Case cases[] = {
      {"no snapping: the far end of the ray", R"({"Missile":"prefab:Shot","OnActive":true,"MaxAimRange":500})",
       false, 500, nullptr},
      {"snapping: the wall", R"({"Missile":"prefab:Shot","OnActive":true,"SnapCrosshair":true})", false, 39.5f,
       "Wall"},
      {"snapping without a projectile keeps the old point",
       R"({"OnActive":true,"SnapCrosshair":true,"MaxAimRange":500})", false, 0, nullptr},
      {"snapping onto its own kind of shot keeps the old point",
       R"({"Missile":"prefab:Shot","OnActive":true,"SnapCrosshair":true})", true, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Range r(c.fields, wall + (c.ownShotAhead ? ownShot : ""));
    r.t.frames(3);
    EXPECT_NEAR(r.gun->AimPoint.z, c.aimZ, 1e-3f);
    EXPECT_EQ(r.gun->AimObject.get(), c.aimObject ? r.t.find(c.aimObject) : nullptr);
  }
}

// Tags are searched in list order and a later find overwrites an earlier one whatever the
// distance: Armour at 150 wins over Fighter at 50 because Tank comes after Jet in TargetTag.
TEST(WeaponLauncher, ALaterTagReplacesATargetFoundUnderAnEarlierOne) {
  Range r(R"({"Seeker":true,"TargetTag":["Jet","Tank"],"OnActive":true})",
          R"(,{"name":"Fighter","tag":"Jet","transform":{"position":[0,0,50]}},
             {"name":"Armour","tag":"Tank","transform":{"position":[0,0,150]}})");
  r.t.seconds(1.9);
  EXPECT_EQ(r.gun->lockedTarget(), nullptr);  // lock timer: TimeToLock 2 s from time 0
  r.t.seconds(0.2);
  EXPECT_EQ(r.gun->lockedTarget(), r.t.find("Armour"));
}

TEST(WeaponLauncher, ALostTargetRestartsTheLockTimer) {
  Range r(R"({"Seeker":true,"TimeToLock":1,"OnActive":true})",
          R"(,{"name":"Bandit","tag":"Enemy","transform":{"position":[0,0,100]}})");
  r.t.seconds(1.1);
  ASSERT_EQ(r.gun->lockedTarget(), r.t.find("Bandit"));
  // The distance hardly changes, from 100 to about 100.5, so it is the direction that loses the
  // target: only about a tenth of it points forward.
  r.t.find("Bandit")->transform().setPosition({100, 0, 10});  // out of the cone
  r.t.frames(1);
  EXPECT_EQ(r.gun->lockedTarget(), nullptr);
  r.t.find("Bandit")->transform().setPosition({0, 0, 100});
  // Just under the 1 s TimeToLock since the loss. Had the timer kept its old start, the lock would
  // have returned at once.
  r.t.seconds(0.9);
  EXPECT_EQ(r.gun->lockedTarget(), nullptr);
  r.t.seconds(0.2);
  EXPECT_EQ(r.gun->lockedTarget(), r.t.find("Bandit"));
  // Straight ahead again, so only the distance can drop the lock this time.
  r.t.find("Bandit")->transform().setPosition({0, 0, 300});  // out of range
  r.t.frames(1);
  EXPECT_EQ(r.gun->lockedTarget(), nullptr);
}

// Side lies at a right angle to the forward axis, so the dot product is 0, exactly equal to
// AimDirection. The search accepts equality while the check that keeps a target does not, so no
// lock is left at the end of the frame. Making either comparison match the other would change
// this.
TEST(WeaponLauncher, ACandidateOnTheConeEdgeIsLockedAndDroppedInOneFrame) {
  Range r(R"({"Seeker":true,"AimDirection":0,"TimeToLock":0,"OnActive":true})",
          R"(,{"name":"Side","tag":"Enemy","transform":{"position":[50,0,0]}})");
  r.t.seconds(0.5);
  EXPECT_EQ(r.gun->lockedTarget(), nullptr);
}

TEST(WeaponLauncher, ReloadStartDropsTheLock) {
  Range r(R"({"Missile":"prefab:Shot","Seeker":true,"TimeToLock":0.2,"Ammo":1,"OnActive":true})",
          R"(,{"name":"Bandit","tag":"Enemy","transform":{"position":[0,0,100]}})");
  r.t.seconds(0.3);
  ASSERT_TRUE(r.gun->lockedTarget());
  r.gun->Shoot();
  // Bandit has not moved and would still qualify, so the lost lock can only come from the reload
  // that starts in this frame.
  r.t.frames(1);
  EXPECT_TRUE(r.gun->Reloading);
  EXPECT_EQ(r.gun->lockedTarget(), nullptr);
}

// The first frame turns the barrel by 360 × 1/60 = 6 degrees. The spin then loses a 1/60 share of
// its speed, so the second frame adds about 5.9. The angle read is cumulative, hence the
// subtraction of `first`.
TEST(WeaponLauncher, SpinsTheBarrelAfterAShotAndLetsTheSpinDecay) {
  Range r(R"({"Missile":"prefab:Shot","TorqueSpeedAxis":[0,0,360],"TorqueObject":"/Jet/Gun/P1","OnActive":true})");
  r.t.seconds(0.5);
  r.gun->Shoot();
  r.t.frames(1);
  const float first = r.t.find("Jet/Gun/P1")->transform().localEulerAngles().z;
  EXPECT_NEAR(first, 6.0f, 0.01f);
  r.t.frames(1);
  const float second = r.t.find("Jet/Gun/P1")->transform().localEulerAngles().z - first;
  EXPECT_NEAR(second, 6.0f * (1.0f - 1.0f / 60), 0.01f);
}

// --- GUI pass ------------------------------------------------------------------------------

namespace {

// Starts with a comma so that it can be appended straight after another extra object.
std::string kCamera(Vector3 p) {
  return R"(,{"name":"Cam","tag":"MainCamera","transform":{"position":[)" + std::to_string(p.x) + "," +
         std::to_string(p.y) + "," + std::to_string(p.z) + R"(]},"components":[{"type":"Camera"}]})";
}

// Keeps the drawing order, which the tests rely on when they index the result. The entries point
// at the gui's own commands and are not copies, so collect them again after running a frame.
std::vector<const GuiCommand*> drawn(TestWorld& t) {
  std::vector<const GuiCommand*> out;
  for (const GuiCommand& c : t.world.gui().commands())
    if (c.kind == GuiCommand::Kind::Texture || c.kind == GuiCommand::Kind::Label) out.push_back(&c);
  return out;
}

}  // namespace

// The label's distance is measured from the launcher and cut, not rounded: 100.7 gives 100. From
// the camera at z = -10 it would have been 110.
TEST(WeaponLauncherGui, DrawsLockFramesLabelAndATrailingCrosshair) {
  Range r(R"({"Seeker":true,"TimeToLock":0,"OnActive":true,"ShowCrosshair":true,"CrosshairTexture":"crosshair",
              "TargetLockedTexture":"lock_frame","TargetLockOnTexture":"target_marker"})",
          R"(,{"name":"Bandit","tag":"Enemy","transform":{"position":[0,0,100.7]}})" + kCamera({0, 0, -10}));
  r.t.frames(1);
  ASSERT_EQ(r.gun->lockedTarget(), r.t.find("Bandit"));
  auto cmds = drawn(r.t);
  ASSERT_EQ(cmds.size(), 4u);
  const engine::Texture lockTex{"lock_frame"};
  // The halving is done on integers before the cast, so an odd texture size loses its half pixel
  // here.
  const float w = static_cast<float>(lockTex.width() / 2), h = static_cast<float>(lockTex.height() / 2);
  // Locked frame centred on the target (screen centre), its label, then the lock-on frame.
  EXPECT_EQ(cmds[0]->texture.name, "lock_frame");
  EXPECT_NEAR(cmds[0]->rect.x, 640 - w, 0.01f);
  EXPECT_NEAR(cmds[0]->rect.y, 360 - h, 0.01f);
  EXPECT_EQ(cmds[1]->kind, GuiCommand::Kind::Label);
  EXPECT_EQ(cmds[1]->text, "Bandit 100m.");
  EXPECT_NEAR(cmds[1]->rect.x, 680, 0.01f);
  EXPECT_NEAR(cmds[1]->rect.y, 360, 0.01f);
  EXPECT_EQ(cmds[1]->rect.width, 200);
  EXPECT_EQ(cmds[1]->rect.height, 30);
  EXPECT_EQ(cmds[2]->texture.name, "target_marker");
  // The crosshair moves a fifth of the way from (0, 0) toward the aim point's projection.
  EXPECT_EQ(cmds[3]->texture.name, "crosshair");
  const engine::Texture cross{"crosshair"};
  EXPECT_NEAR(cmds[3]->rect.x, 128 - static_cast<float>(cross.width() / 2), 0.01f);
  // The trailing position is kept with y counted from the bottom: a fifth of 360 is 72, turned
  // into 720 - 72 = 648 for the GUI, whose y runs downward.
  EXPECT_NEAR(cmds[3]->rect.y, (720 - 72) - static_cast<float>(cross.height() / 2), 0.01f);
  r.t.frames(1);
  cmds = drawn(r.t);
  // The second step covers a fifth of what is left: 128 + 512 / 5 = 230.4.
  EXPECT_NEAR(cmds.back()->rect.x, 128 + (640 - 128) / 5.0f - static_cast<float>(cross.width() / 2), 0.01f);
}

// The lock is judged from the launcher at the origin, where Bandit is 100 ahead; the frames are
// judged from the camera at z = 150, which has passed it. Only the crosshair remains of the four
// commands.
TEST(WeaponLauncherGui, ATargetBehindTheCameraGetsNoFrameEvenWhenLocked) {
  Range r(R"({"Seeker":true,"TimeToLock":0,"OnActive":true,"ShowCrosshair":true,"CrosshairTexture":"crosshair",
              "TargetLockedTexture":"lock_frame","TargetLockOnTexture":"target_marker"})",
          R"(,{"name":"Bandit","tag":"Enemy","transform":{"position":[0,0,100]}})" + kCamera({0, 0, 150}));
  r.t.frames(1);
  ASSERT_TRUE(r.gun->lockedTarget());
  auto cmds = drawn(r.t);
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0]->texture.name, "crosshair");
}

TEST(WeaponLauncherGui, DrawsNothingWhileInactiveOrWithoutCamera) {
  Range r(R"({"Seeker":true,"TimeToLock":0,"ShowCrosshair":true,"CrosshairTexture":"crosshair",
              "TargetLockedTexture":"lock_frame"})",
          R"(,{"name":"Bandit","tag":"Enemy","transform":{"position":[0,0,100]}})");
  r.t.frames(2);
  EXPECT_TRUE(drawn(r.t).empty());
  // Selecting the launcher removes one of the two obstacles, so the missing camera alone must now
  // keep the screen empty.
  r.gun->OnActive = true;
  r.t.frames(1);
  EXPECT_TRUE(drawn(r.t).empty());  // no camera in the scene
}
