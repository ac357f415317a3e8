// The weapon set of a vehicle: which launchers it collects, tag hand-out, selection and firing.
#include <gtest/gtest.h>

#include "engine/visual/MeshRenderer.h"
#include "support/TestWorld.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

using namespace TolmWeaponSystem;
using testing_support::TestWorld;

namespace {

// A vehicle with three launchers A, B, C (C nested one level deeper) and one on an inactive child.
const char* kVehicle = R"({"objects":[{"name":"Jet","components":[
    {"type":"WeaponController","fields":{"TargetTag":["Tank","Jet"],"ShowCrosshair":false}}],
  "children":[
    {"name":"A","components":[{"type":"WeaponLauncher","fields":{"TargetTag":["Other"],"ShowCrosshair":true}}]},
    {"name":"Off","active":false,"components":[{"type":"WeaponLauncher"}]},
    {"name":"B","components":[{"type":"WeaponLauncher","fields":{"InfinityAmmo":true}}]},
    {"name":"Pod","children":[{"name":"C","components":[{"type":"WeaponLauncher"}]}]}]}]})";

struct Vehicle {
  TestWorld t;
  WeaponController* wc = nullptr;
  WeaponLauncher* a = nullptr;
  WeaponLauncher* b = nullptr;
  WeaponLauncher* c = nullptr;
  Vehicle() {
    t.load(kVehicle);
    wc = t.find("Jet")->GetComponent<WeaponController>();
    a = t.find("Jet/A")->GetComponent<WeaponLauncher>();
    b = t.find("Jet/B")->GetComponent<WeaponLauncher>();
    c = t.find("Jet/Pod/C")->GetComponent<WeaponLauncher>();
  }
  std::vector<bool> active() const { return {a->OnActive, b->OnActive, c->OnActive}; }
};

}  // namespace

TEST(WeaponController, CollectsActiveLaunchersInHierarchyOrderAndSharesItsTags) {
  Vehicle v;
  ASSERT_EQ(v.wc->WeaponLists.size(), 3u);  // the launcher on the inactive child is left out
  EXPECT_EQ(v.wc->WeaponLists[0].get(), v.a);
  EXPECT_EQ(v.wc->WeaponLists[1].get(), v.b);
  EXPECT_EQ(v.wc->WeaponLists[2].get(), v.c);
  for (auto& w : v.wc->WeaponLists) {
    EXPECT_TRUE(w->TargetTag.sameArray(v.wc->TargetTag));  // the same array, not a copy
    EXPECT_EQ(w->TargetTag, (std::vector<std::string>{"Tank", "Jet"}));
  }
  v.t.frames(1);  // before the first frame the crosshair flag is handed out too
  EXPECT_FALSE(v.a->ShowCrosshair);
  EXPECT_FALSE(v.c->ShowCrosshair);
}

TEST(WeaponController, KeepsExactlyTheSelectedLauncherActive) {
  Vehicle v;
  v.wc->CurrentWeapon = 2;
  v.t.frames(1);
  EXPECT_EQ(v.active(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(v.wc->GetCurrentWeapon(), v.c);

  v.wc->SwitchWeapon();  // wraps from the last to the first, active at once
  EXPECT_EQ(v.wc->CurrentWeapon, 0);
  EXPECT_EQ(v.active(), (std::vector<bool>{true, false, false}));
  v.wc->SwitchWeapon();
  EXPECT_EQ(v.active(), (std::vector<bool>{false, true, false}));
  v.t.frames(1);
  EXPECT_EQ(v.active(), (std::vector<bool>{false, true, false}));
}

TEST(WeaponController, LaunchByIndexSelectsAndFiresAtOnce) {
  Vehicle v;
  v.t.seconds(0.5);  // past the first fire-timer window
  ASSERT_TRUE(v.a->OnActive);
  const int before = v.c->Ammo;
  v.wc->LaunchWeapon(2);  // fires although C is not active yet
  EXPECT_EQ(v.c->Ammo, before - 1);
  EXPECT_EQ(v.wc->CurrentWeapon, 2);
  EXPECT_FALSE(v.c->OnActive);
  v.t.frames(1);
  EXPECT_EQ(v.active(), (std::vector<bool>{false, false, true}));

  v.t.seconds(0.5);
  v.wc->LaunchWeapon();  // the selected one
  EXPECT_EQ(v.c->Ammo, before - 2);
  EXPECT_EQ(v.a->Ammo, 10);
}

TEST(WeaponController, AnIndexPastTheEndSelectsNothingUntilSwitched) {
  Vehicle v;
  v.t.seconds(0.5);
  v.wc->LaunchWeapon(5);
  EXPECT_EQ(v.wc->CurrentWeapon, 5);
  v.t.frames(1);
  EXPECT_EQ(v.active(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(v.wc->GetCurrentWeapon(), nullptr);
  v.wc->LaunchWeapon();
  EXPECT_EQ(v.a->Ammo + v.b->Ammo + v.c->Ammo, 30);  // nothing fired
  v.wc->SwitchWeapon();
  EXPECT_EQ(v.wc->CurrentWeapon, 0);
  EXPECT_TRUE(v.a->OnActive);
}

TEST(WeaponController, WithoutLaunchersKeepsTheDesignerListOrDoesNothing) {
  TestWorld t;
  t.load(R"({"objects":[
    {"name":"Gun","components":[{"type":"WeaponLauncher"}]},
    {"name":"Turret","components":[{"type":"WeaponController","fields":{"WeaponLists":["/Gun"]}}]},
    {"name":"Empty","components":[{"type":"WeaponController"}]}]})");
  auto* turret = t.find("Turret")->GetComponent<WeaponController>();
  ASSERT_EQ(turret->WeaponLists.size(), 1u);
  EXPECT_EQ(turret->WeaponLists[0].get(), t.find("Gun")->GetComponent<WeaponLauncher>());

  auto* empty = t.find("Empty")->GetComponent<WeaponController>();
  t.seconds(0.5);
  empty->LaunchWeapon();
  empty->LaunchWeapon(0);
  empty->SwitchWeapon();
  EXPECT_EQ(empty->CurrentWeapon, 0);
  EXPECT_EQ(empty->GetCurrentWeapon(), nullptr);

  // A launcher destroyed later leaves a dead entry that every call skips.
  engine::Destroy(t.find("Gun"));
  t.frames(1);
  turret->LaunchWeapon(0);
  EXPECT_EQ(turret->GetCurrentWeapon(), nullptr);
}

TEST(WeaponController, HideWeaponSwitchesTheRenderersOfTheWeaponTree) {
  TestWorld t;
  t.load(R"({"objects":[{"name":"Jet","components":[{"type":"WeaponController"}],"children":[
    {"name":"Gun","components":[{"type":"MeshRenderer"}],"children":[
      {"name":"Barrel","components":[{"type":"MeshRenderer"}]},
      {"name":"Spare","active":false,"components":[{"type":"MeshRenderer"}]}]}]}]})");
  auto* wc = t.find("Jet")->GetComponent<WeaponController>();
  wc->HideWeapon(t.find("Jet/Gun"), false);
  EXPECT_FALSE(t.find("Jet/Gun")->GetComponent<engine::MeshRenderer>()->enabled);
  EXPECT_FALSE(t.find("Jet/Gun/Barrel")->GetComponent<engine::MeshRenderer>()->enabled);
  wc->HideWeapon(t.find("Jet/Gun"), true);
  EXPECT_TRUE(t.find("Jet/Gun/Barrel")->GetComponent<engine::MeshRenderer>()->enabled);
}
