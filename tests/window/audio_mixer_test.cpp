// The mixer pulled by hand (no device), so the numbers it produces can be checked; and the device
// path, which must be silent and harmless when no device opens.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/mixer/audio_mixer.h"

namespace engine::window {
namespace {

// Sums of squared samples per channel: samples of opposite sign can't cancel, so zero means
// silence.
struct Energy {
  double left = 0, right = 0;
};

// Pulls the next frames out of the mixer, so successive calls move its voices forward. Samples are
// interleaved: frame i has left at 2i and right at 2i + 1.
Energy MixAll(AudioMixer& m, int frames) {
  std::vector<float> buf(static_cast<size_t>(frames) * 2, 0.0f);
  m.Mix(buf.data(), frames);
  Energy e;
  for (int i = 0; i < frames; ++i) {
    e.left += buf[2 * i] * buf[2 * i];
    e.right += buf[2 * i + 1] * buf[2 * i + 1];
  }
  return e;
}

TEST(AudioMixer, DistanceAttenuatesAndTheListenersRightAxisPans) {
  const SoundClip* clip = FindSound("explosion");
  // A fresh mixer for each position keeps one measurement's voice out of the next. 22050 frames at
  // 44100 Hz is half a second.
  auto energyAt = [&](Vector3 pos) {
    AudioMixer m;
    m.OpenPull(44100);
    m.SetListener({0, 0, 0}, {1, 0, 0});
    m.PlayAt(clip, pos);
    return MixAll(m, 22050);
  };
  Energy near = energyAt({0, 0, 5}), mid = energyAt({0, 0, 200}), beyond = energyAt({0, 0, 5000});
  EXPECT_GT(near.left, 0);
  // Energy goes with the square of amplitude, so a ratio of 0.05 means the amplitude fell below
  // about 0.22 of the near one.
  EXPECT_LT(mid.left, near.left * 0.05);
  EXPECT_GT(mid.left, 0);
  EXPECT_EQ(beyond.left + beyond.right, 0) << "past the maximum distance: silent";
  EXPECT_NEAR(near.left, near.right, near.left * 1e-3) << "straight ahead: centred";
  Energy right = energyAt({30, 0, 0});
  EXPECT_GT(right.right, right.left * 20);
}

TEST(AudioMixer, OneShotsEndLoopsRepeatStopRemoves) {
  AudioMixer m;
  m.OpenPull(44100);
  VoiceId shot = m.Play2D(FindSound("click"));
  VoiceId loop = m.PlayLoop(FindSound("jet_engine"), {}, false);
  ASSERT_NE(shot, 0u);
  ASSERT_NE(loop, 0u);
  EXPECT_EQ(m.ActiveVoices(), 2);
  Energy late;
  // Each pass overwrites late, so it ends up holding the tenth second alone, when only the loop
  // can still be sounding.
  for (int i = 0; i < 10; ++i) late = MixAll(m, 44100);  // 10 s: well past both clips' lengths
  EXPECT_FALSE(m.IsPlaying(shot));
  EXPECT_TRUE(m.IsPlaying(loop));
  EXPECT_GT(late.left, 0) << "the loop still sounds after wrapping many times";
  m.Update(loop, {}, 0.5f, 1.5f);
  m.Stop(loop);
  EXPECT_EQ(m.ActiveVoices(), 0);
  Energy after = MixAll(m, 1024);
  EXPECT_EQ(after.left, 0);
  m.Update(loop, {}, 1, 1);  // finished ids are ignored
  m.Stop(12345);
}

TEST(AudioMixer, VoiceLimitDropsTheOldestOneShotAndKeepsLoops) {
  AudioMixer m;
  m.OpenPull(44100);
  VoiceId loop = m.PlayLoop(FindSound("jet_engine"), {}, false);
  VoiceId first = m.Play2D(FindSound("cannon"));
  // With the loop and the first shot this makes kMaxVoices + 7 requests, so seven voices have to
  // go. Nothing is mixed in between, so none ends by itself; the loop is older than every shot and
  // must still survive.
  for (int i = 0; i < AudioMixer::kMaxVoices + 5; ++i) m.Play2D(FindSound("cannon"));
  EXPECT_EQ(m.ActiveVoices(), AudioMixer::kMaxVoices);
  EXPECT_TRUE(m.IsPlaying(loop));
  EXPECT_FALSE(m.IsPlaying(first));
}

TEST(AudioMixer, ClosedMixerIgnoresEverything) {
  AudioMixer m;
  EXPECT_FALSE(m.IsOpen());
  EXPECT_EQ(m.PlayAt(FindSound("cannon"), {}), 0u);
  EXPECT_EQ(m.PlayLoop(FindSound("jet_engine"), {}, true), 0u);
  EXPECT_EQ(m.ActiveVoices(), 0);
  m.OpenPull(44100);
  EXPECT_EQ(m.Play2D(nullptr), 0u) << "no clip, no voice";
  EXPECT_FALSE(m.Open()) << "SDL audio not initialised: no device, no failure";
}

TEST(AudioMixer, OpensTheDummyDeviceAndPlays) {
  // The final 0 leaves a driver already chosen in the environment in place.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "no SDL audio: " << SDL_GetError();
  {
    // The inner scope destroys the mixer before the audio subsystem is shut down below.
    AudioMixer m;
    if (!m.Open()) {
      // GTEST_SKIP returns from the test, so the quit at the end is not reached and the successful
      // init has to be balanced here.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      GTEST_SKIP() << "no audio device: " << SDL_GetError();
    }
    EXPECT_GT(m.SampleRate(), 0);
    EXPECT_NE(m.PlayAt(FindSound("explosion"), {0, 0, 20}), 0u);
    SDL_Delay(50);  // the callback runs on SDL's thread meanwhile
    m.Close();
    EXPECT_FALSE(m.IsOpen());
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
}  // namespace engine::window
