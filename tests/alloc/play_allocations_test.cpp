// Play must not touch the heap once warm: a frame of steady flight and a cannon shot from a warm
// pool allocate nothing. Every allocation of this executable is counted.
#include <gtest/gtest.h>

#include "CountingAllocator.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "support/TestWorld.h"
#include "weapons/WeaponLauncher.h"

using testing_support::TestWorld;

namespace {

struct Window {
  uint64_t allocations = 0, bytes = 0;
  int frames = 0, shots = 0;
};

// The range with the player turned away from the targets and lifted well above the ground, so held
// fire goes into empty sky.
struct OpenSkyRange {
  TestWorld t{1280, 720};
  TolmWeaponSystem::WeaponLauncher* cannon = nullptr;
  OpenSkyRange() {
    t.loadScene("range");
    engine::GameObject* player = t.find("Player");
    player->transform().setPositionAndRotation({0, 1500, 0}, engine::Quaternion::Euler(0, 180, 0));
    for (auto* l : player->GetComponentsInChildren<TolmWeaponSystem::WeaponLauncher>())
      if (!cannon) cannon = l;
  }
  Window run(int frames, bool measured = true) {
    Window w;
    const auto start = counting_allocator::now();
    int ammo = cannon ? cannon->Ammo : 0;
    counting_allocator::g_watch = measured;
    for (int i = 0; i < frames; ++i) {
      t.frames(1);
      if (cannon && cannon->Ammo < ammo) w.shots += ammo - cannon->Ammo;
      if (cannon) ammo = cannon->Ammo;
    }
    counting_allocator::g_watch = false;
    const auto end = counting_allocator::now();
    w.allocations = end.count - start.count;
    w.bytes = end.bytes - start.bytes;
    w.frames = frames;
    return w;
  }
};

}  // namespace

TEST(PlayAllocations, SteadyFlightAllocatesNothingPerFrame) {
  OpenSkyRange r;
  r.run(180, false);  // warm: starts, first GUI records, the physics world's first pairs
  Window w = r.run(120);
  EXPECT_EQ(w.allocations, 0u) << w.bytes << " bytes in " << w.frames << " frames";
}

TEST(PlayAllocations, AWarmPoolServesShotsWithoutAllocating) {
  OpenSkyRange r;
  ASSERT_TRUE(r.cannon);
  r.t.world.input().fingerDown(0, {1000, 360});  // hold the fire half
  r.run(600, false);  // every bullet the pool will ever need is made and has lived out its lifetime
  Window w = r.run(120);
  ASSERT_GT(w.shots, 5);
  EXPECT_EQ(w.allocations, 0u) << w.bytes << " bytes over " << w.shots << " shots";
}

TEST(PlayAllocations, BodiesRestingInContactAllocateNothingPerStep) {
  // Two crates stacked on the ground: every physics tick reports them in contact.
  TestWorld t;
  t.load(R"({"name": "stack", "objects": [
    {"name": "Ground", "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
    {"name": "Low", "transform": {"position": [0, 1, 0]},
     "components": [{"type": "Rigidbody", "fields": {"mass": 1}}, {"type": "BoxCollider"}]},
    {"name": "High", "transform": {"position": [0, 2.01, 0]},
     "components": [{"type": "Rigidbody", "fields": {"mass": 1}}, {"type": "BoxCollider"}]}]})");
  t.seconds(2);
  const auto start = counting_allocator::now();
  counting_allocator::g_watch = true;
  t.frames(120);
  counting_allocator::g_watch = false;
  const auto end = counting_allocator::now();
  EXPECT_EQ(end.count - start.count, 0u) << end.bytes - start.bytes << " bytes";
}
