#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/window/sound_library.h"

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
      {"menu_music", 6.0f, 10.0f, true},
  };
  ASSERT_EQ(SoundTable().size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SoundClip* clip = FindSound(c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->loop, c.loop);
    EXPECT_GE(clip->Seconds(), c.minSeconds);
    EXPECT_LE(clip->Seconds(), c.maxSeconds);
    float peak = 0;
    for (float s : clip->samples) {
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::fabs(s));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GE(peak, 0.5f) << "audible";
    if (!c.loop) {
      EXPECT_LT(std::fabs(clip->samples.front()), 0.05f) << "no click at the start";
      EXPECT_LT(std::fabs(clip->samples.back()), 0.05f) << "no click at the end";
    }
  }
}

TEST(SoundLibrary, LoopSeamsAreNoLouderThanTheirOwnSteps) {
  for (const char* name : {"jet_engine", "menu_music"}) {
    SCOPED_TRACE(name);
    const auto& s = FindSound(name)->samples;
    float maxStep = 0;
    for (size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), maxStep);
  }
}

TEST(SoundLibrary, SynthesisIsDeterministic) {
  SoundClip a = SoundTable()[0].generate(), b = SoundTable()[0].generate();
  EXPECT_EQ(a.samples, b.samples);
  EXPECT_EQ(FindSound("nothing"), nullptr);
}

}  // namespace
}  // namespace engine::window
