// Play must not touch the heap once warm: a frame of steady flight and a cannon shot from a warm
// pool allocate nothing. Every allocation of this executable is counted.
#include <gtest/gtest.h>

#include "CountingAllocator.h"
#include "OpenSkyRange.h"
#include "engine/input/Input.h"

using testing_support::OpenSkyRange;
using testing_support::TestWorld;
using Window = OpenSkyRange::Window;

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
