// The game's sound clips as synthesis: mono float PCM, deterministic (fixed noise seeds). The files
// keep them as 16-bit PCM, the form the game plays.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace assetgen {

struct SoundWave {
  int sampleRate = 44100;
  std::vector<float> samples;  // in [-1, 1]
  bool loop = false;           // made to repeat without a click at the seam
};

using SoundGenerator = SoundWave (*)();

struct SoundEntry {
  std::string_view name;
  SoundGenerator generate;
};

const std::vector<SoundEntry>& SoundTable();

/// "menu_music": 8 s of a four-chord pad with a plucked arpeggio, made to loop without a seam.
SoundWave MenuMusic();

/// The wave rounded to 16 bits, as the game keeps it (full scale 32767).
std::vector<int16_t> To16Bit(const SoundWave& w);

}  // namespace assetgen
