#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/gfx/sky_dome.h"

namespace engine::window {
namespace {

// A view along +Z, 90 degrees wide and 60 high: the side planes as outward tests on a direction.
uint8_t OutsideOf(Vector3 d) {
  const float tanX = 1.0f, tanY = std::tan(30.0f * 3.14159265f / 180.0f);
  uint8_t bits = 0;
  if (d.x < -d.z * tanX) bits |= 1;
  if (d.x > d.z * tanX) bits |= 2;
  if (d.y < -d.z * tanY) bits |= 4;
  if (d.y > d.z * tanY) bits |= 8;
  return bits;
}

TEST(SkyDome, OnlyTrianglesThatCanShowInTheViewAreKept) {
  const SkyDome dome = BuildSkyDome();
  std::vector<uint8_t> outside;
  for (const Vector3& d : dome.directions) outside.push_back(OutsideOf(d));
  std::vector<uint16_t> kept;
  SkyDomeTrianglesInView(dome.indices, 0, outside, kept);
  ASSERT_EQ(kept.size() % 3, 0u);
  EXPECT_LT(kept.size(), dome.indices.size() / 3) << "most of the dome is off the screen";

  // Every triangle with a corner in the view is kept, whole and in order; none wholly behind.
  size_t next = 0;
  for (size_t i = 0; i < dome.indices.size(); i += 3) {
    const uint16_t a = dome.indices[i], b = dome.indices[i + 1], c = dome.indices[i + 2];
    const bool seen = outside[a] == 0 || outside[b] == 0 || outside[c] == 0;
    const bool behind = dome.directions[a].z < 0 && dome.directions[b].z < 0 && dome.directions[c].z < 0;
    const bool isNext = next + 2 < kept.size() && kept[next] == a && kept[next + 1] == b && kept[next + 2] == c;
    if (seen) {
      ASSERT_TRUE(isNext) << "triangle " << i / 3 << " has a corner in view";
    }
    if (behind) {
      ASSERT_FALSE(isNext) << "triangle " << i / 3 << " is behind the eye";
    }
    if (isNext) next += 3;
  }
  EXPECT_EQ(next, kept.size());

  // From a first index on (the rings the terrain covers left out), nothing before it.
  const size_t first = SkyDomeFirstIndexAbove(0);
  std::vector<uint16_t> above;
  SkyDomeTrianglesInView(dome.indices, first, outside, above);
  EXPECT_LT(above.size(), kept.size());
  EXPECT_TRUE(std::equal(above.rbegin(), above.rend(), kept.rbegin())) << "the same tail";
}

}  // namespace
}  // namespace engine::window
