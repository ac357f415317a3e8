// Every creative the house ad network serves has its picture: opaque, page-sized.
#include <gtest/gtest.h>

#include "engine/ads/HouseAdNetwork.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/core/Assets.h"
#include "engine/gfx/texture_library.h"

TEST(AdCreatives, EveryHouseCreativeHasAnOpaquePicture) {
  for (const engine::ads::Creative& c : engine::ads::houseCreatives()) {
    const engine::window::Image* img = engine::window::FindImage(c.texture);
    ASSERT_NE(img, nullptr) << c.texture;
    EXPECT_EQ(img->width, 640) << c.texture;
    EXPECT_EQ(img->height, 360) << c.texture;
    int clear = 0, kinds = 0;
    uint32_t first = 0;
    for (int y = 0; y < img->height; y += 8)
      for (int x = 0; x < img->width; x += 8) {
        const uint8_t* p = img->Pixel(x, y);
        if (p[3] != 255) ++clear;
        uint32_t rgb = p[0] << 16 | p[1] << 8 | p[2];
        if (x == 0 && y == 0) first = rgb;
        else if (rgb != first) ++kinds;
      }
    EXPECT_EQ(clear, 0) << c.texture;   // drawn untinted over the backdrop: no holes
    EXPECT_GT(kinds, 100) << c.texture;  // a picture, not a flat fill
  }
}

TEST(AdCreatives, SizesFromPictureHeadersAreTheDecodedSizes) {
  // Runs without a window take sizes from the files' headers: they must be the pictures' own.
  engine::assets::AssetLibrary& library = engine::assets::AssetLibrary::current();
  for (const std::string& name : library.textureNames()) {
    int w = 0, h = 0;
    ASSERT_TRUE(library.imageSize(name, &w, &h)) << name;
    const engine::window::Image* img = engine::window::FindImage(name);
    ASSERT_NE(img, nullptr) << name;
    EXPECT_EQ(img->width, w) << name;
    EXPECT_EQ(img->height, h) << name;
    EXPECT_EQ(engine::Texture{name}.width(), w) << name;
    EXPECT_EQ(engine::Texture{name}.height(), h) << name;
  }
}
