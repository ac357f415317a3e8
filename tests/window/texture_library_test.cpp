/*
 * Checks the pictures FindImage serves from the asset library: their size and alpha content, a few
 * known pixels, and that a released picture comes back identical. The last test has four threads
 * ask for every picture and sound at once, then compares the pointers they got and decodes each
 * PNG afresh to check the pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AssetLibrary.h"
#include "engine/audio/mixer/sound_library.h"
#include "engine/gfx/texture_library.h"

namespace engine::window {
namespace {

std::vector<std::string> TextureNames() { return engine::assets::AssetLibrary::current().textureNames(); }
std::vector<std::string> SoundNames() { return engine::assets::AssetLibrary::current().soundNames(); }

TEST(TextureLibrary, EveryPictureHasContentOnATransparentGround) {
  ASSERT_GE(TextureNames().size(), 28u);
  for (const std::string& name : TextureNames()) {
    SCOPED_TRACE(name);
    const Image* img = FindImage(name);
    ASSERT_NE(img, nullptr);
    ASSERT_GT(img->width, 0);
    ASSERT_GT(img->height, 0);
    ASSERT_EQ(img->rgba.size(), static_cast<size_t>(img->width) * img->height * 4);
    // Every byte of this one is 255, as KnownPixels checks, so it has no clear pixels and would
    // fail the count below.
    if (name == "white") continue;
    if (name.starts_with("ad_")) continue;  // ad creatives are opaque pictures (ad_creatives_test)
    // Soft edges with alpha from 1 to 200 count as neither. A 64 x 64 picture has n = 4096, so it
    // needs more than 40 opaque pixels and more than 409 clear ones.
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

TEST(TextureLibrary, AReleasedPictureKeepsItsSizeAndDecodesAgainTheSame) {
  for (const char* name : {"crosshair", "height_ladder"}) {
    SCOPED_TRACE(name);
    const Image* first = FindImage(name);
    ASSERT_NE(first, nullptr);
    // Copied by value, so the comparisons below don't read through a pointer obtained before the
    // release.
    const Image before = *first;
    ReleaseImage(name);
    ReleaseImage(name);  // nothing left to let go of
    int w = 0, h = 0;
    EXPECT_TRUE(engine::assets::AssetLibrary::current().imageSize(name, &w, &h));
    EXPECT_EQ(w, before.width);
    EXPECT_EQ(h, before.height);
    const Image* again = FindImage(name);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->rgba, before.rgba);
    EXPECT_EQ(again->repeat, before.repeat);
  }
  ReleaseImage("nothing");
  EXPECT_EQ(FindImage("nothing"), nullptr);
}

TEST(TextureLibrary, PicturesAndClipsAreMadeOnceWhicheverThreadsAsk) {
  // A start-up thread reads ahead of the first frame while the frame itself may ask: every thread
  // gets the one picture, with the pixels a single decoding gives.
  const std::vector<std::string> table = TextureNames(), sounds = SoundNames();
  std::vector<std::vector<const Image*>> images(4, std::vector<const Image*>(table.size()));
  std::vector<std::vector<const SoundClip*>> clips(4, std::vector<const SoundClip*>(sounds.size()));
  std::vector<std::thread> threads;
  for (size_t t = 0; t < images.size(); ++t)
    threads.emplace_back([&, t] {
      for (size_t k = 0; k < table.size(); ++k) {
        // With 28 names, thread 0 walks up from 0 and thread 2 up from 14, while the odd threads
        // are mirrored: thread 1 walks down from 20 and thread 3 down from 6. Each still visits
        // every index once, so its row ends up full, and since a thread writes only its own row
        // the results need no lock.
        size_t j = (k + t * table.size() / 4) % table.size();  // each thread in its own order
        size_t i = t % 2 ? table.size() - 1 - j : j;
        images[t][i] = FindImage(table[i]);
      }
      // Slot i holds sound (i + t) % size, not sound i, so the rows are rotated against each
      // other. That is why clips are compared below with a new lookup and not with row 0.
      for (size_t i = 0; i < sounds.size(); ++i) clips[t][i] = FindSound(sounds[(i + t) % sounds.size()]);
    });
  for (auto& th : threads) th.join();
  // Compares the addresses, not the pixels: two equal copies of one picture would fail.
  for (size_t t = 1; t < images.size(); ++t) EXPECT_EQ(images[t], images[0]);
  for (size_t t = 1; t < clips.size(); ++t)
    for (size_t i = 0; i < sounds.size(); ++i) EXPECT_EQ(clips[t][i], FindSound(sounds[(i + t) % sounds.size()]));
  const engine::assets::AssetSource& source = engine::assets::AssetLibrary::current().source();
  for (size_t i = 0; i < table.size(); ++i) {
    const std::string file = "textures/" + table[i] + ".png";
    // Decodes straight from the source, bypassing FindImage, to give a single-threaded reference.
    Image fresh = engine::assets::DecodePng(source.read(file), file);
    ASSERT_NE(images[0][i], nullptr) << table[i];
    EXPECT_EQ(images[0][i]->rgba, fresh.rgba) << table[i];
  }
}

}  // namespace
}  // namespace engine::window
