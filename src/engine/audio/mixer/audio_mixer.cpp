/*
 * Mixes the playing voices into interleaved stereo floats. With a device open, SDL calls Callback
 * on its own thread, so the calls that start, change or query voices, or set the listener and
 * master volume, hold the device lock. Without a device the caller runs Mix itself. Voices are
 * known outside by id, and a finished one-shot simply disappears from the list.
 */
#include "engine/audio/mixer/audio_mixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::window {

// With the defaults, 110 m gives 10 / (10 + 50) = 0.167. At 1080 m the curve gives 0.018, and the
// edge fade of 120 / 240 halves it.
float Attenuation::Gain(float d) const {
  if (d >= maxDistance) return 0;
  if (d <= minDistance) return 1;
  float g = minDistance / (minDistance + rolloff * (d - minDistance));
  // Fade the last fifth to zero so sounds do not cut off at the edge.
  float edge = (maxDistance - d) / (0.2f * maxDistance);
  return g * std::min(edge, 1.0f);
}

AudioMixer::~AudioMixer() { Close(); }

bool AudioMixer::Open() {
  Close();
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // ~23 ms: low enough latency for gunfire, safe against underruns
  want.callback = &AudioMixer::Callback;
  want.userdata = this;
  // Only the rate may differ from the request, so it is read back below; Callback can rely on
  // stereo floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) return false;
  rate_ = have.freq;
  open_ = true;
  // SDL opens devices paused, so no callback runs before rate_ is set.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioMixer::OpenPull(int sampleRate) {
  Close();
  rate_ = sampleRate;
  open_ = true;
}

void AudioMixer::Close() {
  // The device goes first: once its callback has ended, the voices can be cleared without a lock.
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for a running callback to end
    device_ = 0;
  }
  open_ = false;
  voices_.clear();
}

void AudioMixer::Lock() const {
  // In pull mode there is no device and so no lock; Mix must then not run alongside the other
  // calls.
  if (device_ != 0) SDL_LockAudioDevice(device_);
}
void AudioMixer::Unlock() const {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void AudioMixer::SetListener(Vector3 position, Vector3 right) {
  Lock();
  listenerPos_ = position;
  Vector3 r = right.normalized();
  // A zero axis would pan everything to the centre, so +X stands in.
  listenerRight_ = r.magnitude() > 0 ? r : Vector3{1, 0, 0};
  Unlock();
}

void AudioMixer::SetMasterVolume(float v) {
  Lock();
  master_ = std::clamp(v, 0.0f, 1.0f);
  Unlock();
}

VoiceId AudioMixer::Start(Voice v) {
  // Mix divides by the sample count when a loop wraps and indexes the samples directly, so empty
  // clips must not get in. The voice keeps the pointer, so the clip has to outlive it.
  if (!open_ || v.clip == nullptr || v.clip->samples.empty() || v.clip->sampleRate <= 0) return 0;
  Lock();
  if (static_cast<int>(voices_.size()) >= kMaxVoices) {
    // Full: the oldest one-shot makes room; loops are kept, they are few and long-lived.
    auto it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& x) { return !x.loop; });
    // Voices stay in starting order, so the first non-loop found is the oldest. If all 64 are
    // loops, the new sound is refused.
    if (it == voices_.end()) {
      Unlock();
      return 0;
    }
    voices_.erase(it);
  }
  v.id = nextId_++;
  // 0 is reserved for "no voice", so the counter skips it when it wraps.
  if (nextId_ == 0) nextId_ = 1;
  voices_.push_back(v);
  Unlock();
  return v.id;
}

VoiceId AudioMixer::PlayAt(const SoundClip* clip, Vector3 position, float volume) {
  return Start({.clip = clip, .volume = volume, .spatial = true, .position = position});
}

VoiceId AudioMixer::Play2D(const SoundClip* clip, float volume) {
  return Start({.clip = clip, .volume = volume});
}

VoiceId AudioMixer::PlayLoop(const SoundClip* clip, Vector3 position, bool spatial, float volume, float pitch) {
  return Start({.clip = clip, .volume = volume, .pitch = pitch, .loop = true, .spatial = spatial, .position = position});
}

void AudioMixer::Update(VoiceId id, Vector3 position, float volume, float pitch) {
  Lock();
  for (Voice& v : voices_)
    if (v.id == id) {
      v.position = position;
      v.volume = volume;
      // A pitch above zero keeps the cursor moving, so that one-shots reach their end.
      v.pitch = std::clamp(pitch, 0.05f, 4.0f);
    }
  Unlock();
}

void AudioMixer::Stop(VoiceId id) {
  Lock();
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
  Unlock();
}

void AudioMixer::StopAll() {
  Lock();
  voices_.clear();
  Unlock();
}

bool AudioMixer::IsPlaying(VoiceId id) const {
  Lock();
  bool found = id != 0 && std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
  Unlock();
  return found;
}

int AudioMixer::ActiveVoices() const {
  Lock();
  int n = static_cast<int>(voices_.size());
  Unlock();
  return n;
}

// Takes no lock itself: SDL already holds the device lock while its callback runs.
void AudioMixer::Mix(float* out, int frames) {
  for (Voice& v : voices_) {
    float gl = v.volume * master_, gr = gl;
    if (v.spatial) {
      Vector3 d = v.position - listenerPos_;
      float dist = d.magnitude();
      float g = atten_.Gain(dist);
      // Equal-power pan from the direction's component along the listener's right axis.
      float pan = dist > 1e-3f ? std::clamp(Vector3::Dot(d / dist, listenerRight_), -1.0f, 1.0f) : 0.0f;
      // Maps pan -1..1 to 0..90 degrees. Centred, cos and sin are both 0.707, and the factor 1.414
      // brings each side back to 1, level with an unplaced voice.
      float angle = (pan + 1) * 0.25f * 3.14159265f;
      gl *= g * std::cos(angle) * 1.41421356f;
      gr *= g * std::sin(angle) * 1.41421356f;
    }
    const std::vector<int16_t>& s = v.clip->samples;
    const double n = static_cast<double>(s.size());
    // Clip samples per output frame: a 22050 Hz clip on a 44100 Hz device at pitch 1 moves 0.5 a
    // frame.
    const double step = static_cast<double>(v.clip->sampleRate) / rate_ * v.pitch;
    for (int f = 0; f < frames; ++f) {
      if (v.cursor >= n) {
        if (!v.loop) break;
        // Keeps the overshoot so the loop stays in time: in a 100-sample clip, 100.5 goes on from
        // 0.5.
        v.cursor = std::fmod(v.cursor, n);
      }
      size_t i0 = static_cast<size_t>(v.cursor);
      // The last sample blends into the first in a loop, and into itself in a one-shot.
      size_t i1 = i0 + 1 < s.size() ? i0 + 1 : (v.loop ? 0 : i0);
      float t = static_cast<float>(v.cursor - static_cast<double>(i0));
      const float a = s[i0], b = s[i1];
      const float x = (a + (b - a) * t) * (1.0f / SoundClip::kFullScale);
      out[2 * f] += x * gl;
      out[2 * f + 1] += x * gr;
      v.cursor += step;
    }
  }
  // A loop may end the block past its last sample; it stays and wraps on the next call.
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.cursor >= static_cast<double>(v.clip->samples.size()); });
}

void AudioMixer::Callback(void* self, uint8_t* stream, int len) {
  auto* mixer = static_cast<AudioMixer*>(self);
  // Mix adds to what is there, so the buffer must start silent.
  std::memset(stream, 0, static_cast<size_t>(len));
  float* out = reinterpret_cast<float*>(stream);
  int frames = len / static_cast<int>(2 * sizeof(float));
  mixer->Mix(out, frames);
  // Many loud voices at once: a soft clip is kinder than hard wrap-around distortion.
  for (int i = 0; i < frames * 2; ++i) out[i] = std::tanh(out[i]);
}

}  // namespace engine::window
