// Synthesized sound clips by name: mono float PCM made by code, deterministic (a fixed noise seed).
#pragma once

#include <string_view>
#include <vector>

namespace engine::window {

struct SoundClip {
  int sampleRate = 44100;
  std::vector<float> samples;  // mono, in [-1, 1]
  bool loop = false;           // made to repeat without a click at the seam

  float Seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

using SoundGenerator = SoundClip (*)();

struct SoundEntry {
  std::string_view name;
  SoundGenerator generate;
};

// "cannon", "missile_launch", "explosion", "reload", "click", "jet_engine" (loop), "menu_music" (loop).
const std::vector<SoundEntry>& SoundTable();

// The clip by name, synthesized once; nullptr for an unknown name.
const SoundClip* FindSound(std::string_view name);

}  // namespace engine::window
