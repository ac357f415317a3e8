// The range scene with its real prefabs: holding the fire zone from the start, without steering,
// clears the targets, and sustained fire runs on recycled objects.
#include <gtest/gtest.h>

#include "WeaponsTestKit.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "flight/PlayerManager.h"
#include "weapons/DamageManager.h"

using testing_support::TestWorld;

namespace {

struct RangeRun {
  TestWorld t{1280, 720};
  bool fingerDown = false;
  RangeRun() { t.loadScene("range"); }
  /// Frames until the game time reaches `until`, with a finger resting on the fire half from 0.1 s.
  void fireUntil(double until) {
    while (t.world.time.time < until - 1e-9) {
      if (!fingerDown && t.world.time.time >= 0.1) {
        t.world.input().fingerDown(0, {1000, 360});
        fingerDown = true;
      }
      t.frames(1);
    }
  }
  size_t enemies() { return engine::GameObject::FindGameObjectsWithTag("Enemy").size(); }
};

}  // namespace

TEST(RangeScene, HasTheGroundStripPlayerPoolAndFiveTargets) {
  RangeRun r;
  EXPECT_FALSE(engine::GameObject::FindGameObjectsWithTag("Scene").empty());
  EXPECT_FALSE(engine::GameObject::FindGameObjectsWithTag("Airport").empty());
  ASSERT_TRUE(r.t.find("Player"));
  EXPECT_TRUE(r.t.find("Player")->GetComponent<CorvaneKit::PlayerManager>());
  ASSERT_EQ(r.enemies(), 5u);
  for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag("Enemy"))
    EXPECT_TRUE(g->GetComponent<TolmWeaponSystem::DamageManager>()) << g->name;
}

TEST(RangeScene, HeldFireClearsTheTargetsAndSustainedFireReusesPooledObjects) {
  RangeRun r;
  r.fireUntil(20.0);
  EXPECT_LE(r.enemies(), 2u);
  EXPECT_TRUE(r.t.find("Player"));
  // The cannon is the selected weapon and draws its crosshair.
  bool crosshair = false;
  for (const engine::GuiCommand& c : r.t.world.gui().commands())
    crosshair = crosshair || (c.kind == engine::GuiCommand::Kind::Texture && c.texture.name == "crosshair");
  EXPECT_TRUE(crosshair);

  const uint64_t createdAt20 = r.t.world.objectsCreated();
  r.fireUntil(40.0);
  EXPECT_LE(r.t.world.objectsCreated() - createdAt20, 10u);
  EXPECT_TRUE(r.t.find("Player"));
  EXPECT_FALSE(r.t.logged("error"));
}
