// Texture sizes and clip lengths: recorded ones, ones found on first use through a source, and the
// defaults when nobody knows.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/Assets.h"

namespace engine {
namespace {

// Global because the size source below captures nothing and still has to count its calls.
int g_sizeAsks = 0;

TEST(AssetSizes, UnrecordedSizesAreAskedForOnceThenKept) {
  g_sizeAsks = 0;
  Texture::setSizeSource([](std::string_view name, int* w, int* h) {
    ++g_sizeAsks;
    if (name != "test_lazy_picture") return false;
    *w = 300, *h = 120;
    return true;
  });
  AudioClip::setLengthSource([](std::string_view name, float* s) {
    if (name != "test_lazy_clip") return false;
    *s = 2.5f;
    return true;
  });
  Texture::setSize("test_recorded_picture", 10, 20);
  const Texture lazy{"test_lazy_picture"}, recorded{"test_recorded_picture"}, unknown{"test_no_picture"};
  EXPECT_EQ(lazy.width(), 300);
  // Width and height come from the same answer, so this second read must not ask again.
  EXPECT_EQ(lazy.height(), 120);
  EXPECT_EQ(g_sizeAsks, 1) << "found once, then kept";
  EXPECT_EQ(recorded.width(), 10) << "a recorded size wins without asking";
  EXPECT_EQ(g_sizeAsks, 1);
  // The source is asked here too and returns false, which leaves the default in place.
  EXPECT_EQ(unknown.width(), 64) << "the default when nobody knows";
  EXPECT_FLOAT_EQ((AudioClip{"test_lazy_clip"}).length(), 2.5f);
  EXPECT_FLOAT_EQ((AudioClip{"test_no_clip"}).length(), 1.0f);
  // The sources are shared by the whole process; left set, they would answer for later tests.
  Texture::setSizeSource(nullptr);
  AudioClip::setLengthSource(nullptr);
}

}  // namespace
}  // namespace engine
