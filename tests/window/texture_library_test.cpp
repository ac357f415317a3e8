#include <gtest/gtest.h>

#include <string>

#include "engine/window/texture_library.h"

namespace engine::window {
namespace {

TEST(TextureLibrary, EveryPictureHasContentOnATransparentGround) {
  for (const TextureEntry& e : TextureTable()) {
    SCOPED_TRACE(std::string(e.name));
    const Image* img = FindImage(e.name);
    ASSERT_NE(img, nullptr);
    ASSERT_GT(img->width, 0);
    ASSERT_GT(img->height, 0);
    ASSERT_EQ(img->rgba.size(), static_cast<size_t>(img->width) * img->height * 4);
    if (e.name == "white") continue;
    if (e.name.starts_with("ad_")) continue;  // ad creatives are opaque pictures (ad_creatives_test)
    size_t opaque = 0, clear = 0, n = static_cast<size_t>(img->width) * img->height;
    for (size_t i = 0; i < n; ++i) {
      uint8_t a = img->rgba[i * 4 + 3];
      opaque += a > 200;
      clear += a == 0;
    }
    EXPECT_GT(opaque, n / 100) << "something is drawn";
    EXPECT_GT(clear, n / 10) << "the HUD sees through it";
  }
}

TEST(TextureLibrary, KnownPixels) {
  const Image* white = FindImage("white");
  for (uint8_t v : white->rgba) EXPECT_EQ(v, 255);
  const Image* cross = FindImage("crosshair");
  EXPECT_GT(cross->Pixel(cross->width / 2, cross->height / 2)[3], 200) << "centre dot";
  EXPECT_EQ(cross->Pixel(0, 0)[3], 0);
  EXPECT_TRUE(FindImage("height_ladder")->repeat);
  EXPECT_FALSE(cross->repeat);
  EXPECT_EQ(FindImage("nothing"), nullptr);
}

}  // namespace
}  // namespace engine::window
