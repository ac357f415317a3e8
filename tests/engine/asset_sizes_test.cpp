// Texture sizes and clip lengths: recorded ones, ones read from the asset files' headers, and the
// defaults for names no file has.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Assets.h"

namespace engine {
namespace {

TEST(AssetSizes, SizesAndLengthsComeFromTheFilesUnlessRecorded) {
  struct Case {
    const char* name;
    int w, h;
  };
  const Case pictures[] = {{"crosshair", 64, 64}, {"logo", 256, 128}, {"horizon_line", 512, 16},
                           {"radar_blip", 16, 16}, {"ad_brand", 640, 360}, {"test_no_picture", 64, 64}};
  for (const Case& c : pictures) {
    EXPECT_EQ((Texture{c.name}).width(), c.w) << c.name;
    EXPECT_EQ((Texture{c.name}).height(), c.h) << c.name;
  }
  Texture::setSize("test_recorded_picture", 10, 20);
  Texture::setSize("logo", 300, 120);
  EXPECT_EQ((Texture{"test_recorded_picture"}).width(), 10) << "a recorded size";
  EXPECT_EQ((Texture{"logo"}).height(), 120) << "a recorded size wins over the file's";
  Texture::setSize("logo", 256, 128);
  EXPECT_NEAR((AudioClip{"cannon"}).length(), 0.22f, 1e-3f);
  EXPECT_NEAR((AudioClip{"menu_music"}).length(), 8.0f, 1e-3f);
  EXPECT_FLOAT_EQ((AudioClip{"test_no_clip"}).length(), 1.0f) << "the default when no file has it";
  AudioClip::setLength("test_recorded_clip", 2.5f);
  EXPECT_FLOAT_EQ((AudioClip{"test_recorded_clip"}).length(), 2.5f);
}

}  // namespace
}  // namespace engine
