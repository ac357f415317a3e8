/*
 * Checks a seeded random source: integer ranges leave out their upper bound while float ranges may
 * return either bound, equal seeds give equal streams, and random rotations come out with unit
 * length.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

using engine::RandomSource;

TEST(RandomSource, IntegerRangesExcludeTheTopFloatRangesIncludeBoth) {
  RandomSource r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.range(0, 4);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 4);
    seen.insert(v);
    float f = r.range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(r.range(5, 5), 5);  // empty range gives the lower bound
  EXPECT_EQ(r.range(5, 2), 5);
}

TEST(RandomSource, SameSeedSameStream) {
  RandomSource a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(a.next(), b.next());
    differs |= a.range(0, 1000) != c.range(0, 1000);
    // b draws here too, so a and b have made the same draws when next() is compared again.
    b.range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

TEST(RandomSource, RotationsAreUnit) {
  RandomSource r(1);
  for (int i = 0; i < 100; ++i) {
    auto q = r.rotation();
    EXPECT_NEAR(engine::Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
}
