// Plays the engine's audio events through the mixer: clips at a world point, audio sources'
// Play (looping or not), one-shots and Stop. Voices of looping sources follow their objects and
// stop when the source is disabled, deactivated or destroyed.
#pragma once

#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/audio/mixer/audio_mixer.h"

namespace engine {
class World;
class AudioSource;
}  // namespace engine

namespace engine::window {

class AudioBridge {
 public:
  explicit AudioBridge(AudioMixer& mixer) : mixer_(mixer) {}

  // Call once per frame after the events of the frame were emitted (the render step).
  // `fallbackListener*` is used when the scene has no enabled listener (the camera's pose).
  void Update(engine::World& world, Vector3 fallbackListenerPos, Vector3 fallbackListenerRight);
  void StopAll();
  size_t TrackedSources() const { return sources_.size(); }

 private:
  struct SourceVoice {
    engine::Ref<engine::AudioSource> ref;
    VoiceId voice = 0;
  };
  void StopSource(const void* key);

  AudioMixer& mixer_;
  std::unordered_map<const void*, SourceVoice> sources_;
};

}  // namespace engine::window
