// A small software mixer on the SDL audio device: stereo float output, one-shot and looping voices,
// spatial voices attenuated by distance from a listener and panned by its right axis.
//
// Without an audio device (none present, ALSA refusing to open) the mixer stays closed and every
// call is a harmless no-op; the game carries on silently. OpenPull() opens it without a device, for
// tests and benchmarks that call Mix() themselves.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/audio/mixer/sound_library.h"

namespace engine::window {

using VoiceId = uint32_t;  // 0 means "no voice"

struct Attenuation {
  float minDistance = 10;    // full volume up to here (m): the chase camera sits about 11 m back
  float rolloff = 0.5f;      // gain = min / (min + rolloff * (d - min)) beyond it
  float maxDistance = 1200;  // silent from here on
  float Gain(float distance) const;
};

class AudioMixer {
 public:
  static constexpr int kMaxVoices = 64;

  AudioMixer() = default;
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Opens the default SDL output device (SDL's audio subsystem must be initialised). False, with the
  // mixer left closed, when there is no device.
  bool Open();
  // Opens without a device at the given rate: the caller pulls samples with Mix().
  void OpenPull(int sampleRate);
  void Close();
  bool IsOpen() const { return open_; }
  int SampleRate() const { return rate_; }

  void SetListener(Vector3 position, Vector3 right);
  void SetMasterVolume(float v);
  Attenuation& Rolloff() { return atten_; }

  // A clip once at a world point (the voice stays at that point while the listener moves).
  VoiceId PlayAt(const SoundClip* clip, Vector3 position, float volume = 1);
  // A clip once, not placed in the world (GUI clicks).
  VoiceId Play2D(const SoundClip* clip, float volume = 1);
  // A voice that repeats until stopped; `spatial` places it at `position`.
  VoiceId PlayLoop(const SoundClip* clip, Vector3 position, bool spatial, float volume = 1, float pitch = 1);
  // Moves a voice or changes its volume and pitch; unknown or finished ids are ignored.
  void Update(VoiceId id, Vector3 position, float volume, float pitch);
  void Stop(VoiceId id);
  void StopAll();
  bool IsPlaying(VoiceId id) const;
  int ActiveVoices() const;

  // Adds `frames` interleaved stereo frames of every voice into `out` (which the caller cleared),
  // advancing them; finished one-shots are dropped. The device callback calls this.
  void Mix(float* out, int frames);

 private:
  struct Voice {
    VoiceId id = 0;
    const SoundClip* clip = nullptr;
    double cursor = 0;  // position in clip samples
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool spatial = false;
    Vector3 position{};
  };
  VoiceId Start(Voice v);
  void Lock() const;
  void Unlock() const;
  static void Callback(void* self, uint8_t* stream, int len);

  std::vector<Voice> voices_;
  uint32_t device_ = 0;
  bool open_ = false;
  int rate_ = 44100;
  VoiceId nextId_ = 1;
  float master_ = 1;
  Vector3 listenerPos_{};
  Vector3 listenerRight_{1, 0, 0};
  Attenuation atten_;
};

}  // namespace engine::window
