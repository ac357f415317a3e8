// Synthesized sound clips by name: mono PCM made by code, deterministic (a fixed noise seed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::window {

// A clip as synthesis makes it: mono float PCM in [-1, 1].
struct SoundWave {
  int sampleRate = 44100;
  std::vector<float> samples;
  bool loop = false;  // made to repeat without a click at the seam
};

// A clip as it is kept and played: 16-bit PCM, half the memory of the float form, its rounding far
// below hearing.
struct SoundClip {
  static constexpr float kFullScale = 32767.0f;
  int sampleRate = 44100;
  std::vector<int16_t> samples;  // mono, full scale = kFullScale
  bool loop = false;

  float Seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
  float Sample(size_t i) const { return static_cast<float>(samples[i]) / kFullScale; }
};

using SoundGenerator = SoundWave (*)();

struct SoundEntry {
  std::string_view name;
  SoundGenerator generate;
};

// "cannon", "missile_launch", "explosion", "reload", "click", "jet_engine" (loop), "menu_music" (loop).
const std::vector<SoundEntry>& SoundTable();

// The clip by name, synthesized once; nullptr for an unknown name.
const SoundClip* FindSound(std::string_view name);

}  // namespace engine::window
