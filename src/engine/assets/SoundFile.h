#pragma once
// Sound clips: WAV (16-bit PCM, mono, as the game's own files are) and Ogg Vorbis (decoded and mixed
// down to mono), and a clip's length read without decoding it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::assets {

/// A clip as it is kept and played: 16-bit PCM, half the memory of floats, its rounding far below
/// hearing.
struct SoundClip {
  static constexpr float kFullScale = 32767.0f;
  int sampleRate = 44100;
  std::vector<int16_t> samples;  // mono, full scale = kFullScale
  bool loop = false;             // made to repeat without a click at the seam

  float Seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
  float Sample(size_t i) const { return static_cast<float>(samples[i]) / kFullScale; }
};

/// The clip. Throws AssetError naming `file` for a format other than those above, or damage.
SoundClip DecodeSound(const std::vector<uint8_t>& bytes, const std::string& file);
/// Seconds of sound, from the WAV header or the Ogg stream's headers; throws as DecodeSound. The
/// whole file is checked for a WAV (its header must agree with its size).
float SoundSeconds(const std::vector<uint8_t>& bytes, const std::string& file);

}  // namespace engine::assets
