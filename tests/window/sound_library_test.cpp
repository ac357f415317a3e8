/*
 * Checks the clips FindSound hands out. A table fixes each clip's length range and loop flag, then
 * its samples are scanned for peak level and, for one-shot clips, for quiet ends. Looping clips
 * are judged by the jump at their seam instead, and an unknown name must give a null pointer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/AssetLibrary.h"
#include "engine/audio/mixer/sound_library.h"

namespace engine::window {
namespace {

TEST(SoundLibrary, LengthsPeaksAndEnds) {
  struct Case {
    const char* name;
    float minSeconds, maxSeconds;
    bool loop;
  };
  const Case cases[] = {
      {"cannon", 0.1f, 0.4f, false},   {"missile_launch", 1.0f, 2.5f, false}, {"explosion", 1.5f, 3.5f, false},
      {"reload", 0.3f, 0.8f, false},   {"click", 0.02f, 0.15f, false},        {"jet_engine", 1.0f, 4.0f, true},
      {"menu_music", 6.0f, 10.0f, true}, {"armour_warning", 0.3f, 0.8f, false},
  };
  // Ties the table to the library: a sound added there without a row here fails, rather than going
  // untested.
  ASSERT_EQ(engine::assets::AssetLibrary::current().soundNames().size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SoundClip* clip = FindSound(c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->loop, c.loop);
    EXPECT_GE(clip->Seconds(), c.minSeconds);
    EXPECT_LE(clip->Seconds(), c.maxSeconds);
    float peak = 0;
    for (size_t i = 0; i < clip->samples.size(); ++i) peak = std::max(peak, std::fabs(clip->Sample(i)));
    EXPECT_LE(peak, 1.0f);
    EXPECT_GE(peak, 0.5f) << "audible";
    if (!c.loop) {
      EXPECT_LT(std::fabs(clip->Sample(0)), 0.05f) << "no click at the start";
      EXPECT_LT(std::fabs(clip->Sample(clip->samples.size() - 1)), 0.05f) << "no click at the end";
    }
  }
}

TEST(SoundLibrary, LoopSeamsAreNoLouderThanTheirOwnSteps) {
  for (const char* name : {"jet_engine", "menu_music"}) {
    SCOPED_TRACE(name);
    const SoundClip& c = *FindSound(name);
    const size_t n = c.samples.size();
    float maxStep = 0;
    for (size_t i = 1; i < n; ++i) maxStep = std::max(maxStep, std::fabs(c.Sample(i) - c.Sample(i - 1)));
    // Playback wraps from the last sample to the first, so that jump is held to the largest step
    // inside the clip: samples 0, 0.3, 0.1 pass, with a seam of 0.1 against 0.3.
    EXPECT_LE(std::fabs(c.Sample(0) - c.Sample(n - 1)), maxStep);
  }
}

TEST(SoundLibrary, UnknownNamesAreSilent) { EXPECT_EQ(FindSound("nothing"), nullptr); }

}  // namespace
}  // namespace engine::window
