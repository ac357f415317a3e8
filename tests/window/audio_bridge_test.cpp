// Audio events of a scene reach the mixer (pulled by hand, no device needed).
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/mixer/audio_bridge.h"
#include "support/RenderStep.h"
#include "support/TestWorld.h"

namespace engine::window {
namespace {

// Drives the bridge against a mixer that is opened for pulling, so voice counts can be read
// without a device; render_ is given the Update call that carries the scene's audio over to the
// mixer.
class AudioBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A closed mixer hands out no voices, so it is opened before the scene loads its play-on-awake
    // source.
    mixer_.OpenPull(44100);
    t_.load(R"({"objects":[
      {"name":"Engine","transform":{"position":[0,0,20]},
       "components":[{"type":"AudioSource","fields":{"clip":"jet_engine","loop":true,"playOnAwake":true}}]},
      {"name":"Ears","components":[{"type":"AudioListener"}]}]})");
  }

  // Declaration order matters: bridge_ is built from mixer_ and render_ from t_, and members are
  // destroyed in reverse.
  AudioMixer mixer_;
  AudioBridge bridge_{mixer_};
  testing_support::TestWorld t_;
  testing_support::RenderStep render_{t_.world, [this] { bridge_.Update(t_.world, {}, {1, 0, 0}); }};
};

TEST_F(AudioBridgeTest, LoopingSourcesFollowTheirObjectAndStopWithIt) {
  t_.frames(1);
  EXPECT_EQ(mixer_.ActiveVoices(), 1) << "played on awake, looping";
  EXPECT_EQ(bridge_.TrackedSources(), 1u);
  t_.frames(30);
  EXPECT_EQ(mixer_.ActiveVoices(), 1) << "still looping";
  t_.find("Engine")->SetActive(false);
  t_.frames(1);
  EXPECT_EQ(mixer_.ActiveVoices(), 0);
  EXPECT_EQ(bridge_.TrackedSources(), 0u);
}

TEST_F(AudioBridgeTest, OneShotsAtPointsAndUnknownClipsAreSilent) {
  t_.frames(1);
  engine::AudioSource::PlayClipAtPoint({"explosion"}, {0, 0, 50});
  engine::AudioSource::PlayClipAtPoint({"no_such_clip"}, {0, 0, 50});
  t_.find("Engine")->GetComponent<engine::AudioSource>()->PlayOneShot({"cannon"});
  t_.frames(1);
  // Four sounds were asked for, but the unknown clip gets no voice. The test never calls Mix, so
  // it doesn't itself play the one-shots to their end.
  EXPECT_EQ(mixer_.ActiveVoices(), 3) << "the loop, the explosion and the shot";
  engine::World::current()->Destroy(t_.find("Engine"));
  t_.frames(2);
  EXPECT_EQ(bridge_.TrackedSources(), 0u) << "a destroyed source's loop stops";
}

}  // namespace
}  // namespace engine::window
