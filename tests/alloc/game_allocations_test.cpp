// The shipped game, counted from outside: a warm pool serves the player's shots without touching
// the heap. (The in-process tests see operator new and the physics allocator; this one sees every
// allocation the game makes, malloc included.)
#include <gtest/gtest.h>

#include "GameAllocations.h"

using testing_support::CountGameStretch;
using testing_support::GameStretch;

TEST(GameAllocations, HeldFireInTheRangeAllocatesNothingOnceThePoolIsWarm) {
#ifndef CORVANE_ALLOCCOUNT
  GTEST_SKIP() << "no counting allocator in this build (sanitizers)";
#else
  const auto c = CountGameStretch(CORVANE_BINARY, CORVANE_ALLOCCOUNT,
                                  GameStretch{"range", testing_support::kFireHeld, false, 30, 45});
  ASSERT_TRUE(c.ok) << c.error;
  ASSERT_TRUE(c.playerAlive);
  ASSERT_GT(c.shots, 100);  // the cannon, held
  EXPECT_EQ(c.objectsCreated, 0);
  EXPECT_EQ(c.allocations, 0) << c.bytes << " bytes over " << c.shots << " shots";
#endif
}
