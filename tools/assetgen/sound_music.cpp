#include "sounds.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

SoundWave MenuMusic() {
  constexpr int kRate = 44100;
  constexpr float kTwoPi = 6.28318530718f;
  constexpr float kBar = 2.0f;  // seconds per chord
  // A minor, F, C, G: MIDI note numbers of each chord.
  static const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
  auto hz = [](int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); };

  SoundWave c;
  c.sampleRate = kRate;
  c.loop = true;
  const int n = static_cast<int>(kBar * 4 * kRate);
  c.samples.assign(static_cast<size_t>(n), 0.0f);
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const int bar = std::min(3, static_cast<int>(t / kBar));
    const float inBar = t - static_cast<float>(bar) * kBar;
    // Pad: the chord, faded in and out within its bar so the chord changes (and the seam) do not click.
    const float padEnv = std::min({1.0f, inBar / 0.3f, (kBar - inBar) / 0.3f});
    float pad = 0;
    for (int k = 0; k < 3; ++k) {
      const float f = hz(chords[bar][k]);
      pad += std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * 2 * f * t);
    }
    // Arpeggio: eighth notes an octave up, each a short decaying pluck.
    const float step = kBar / 8;
    const int note = static_cast<int>(inBar / step);
    const float inNote = inBar - static_cast<float>(note) * step;
    const float f = hz(chords[bar][note % 3] + 12);
    const float pluck = std::sin(kTwoPi * f * inNote) * std::exp(-inNote * 9.0f) * std::min(1.0f, inNote / 0.005f);
    // A soft kick on each beat.
    const float beat = std::fmod(t, 0.5f);
    const float kick = std::sin(kTwoPi * (50.0f + 90.0f * std::exp(-beat * 30.0f)) * beat) * std::exp(-beat * 12.0f);
    c.samples[static_cast<size_t>(i)] = 0.07f * pad * padEnv + 0.22f * pluck + 0.25f * kick;
  }
  float peak = 0;
  for (float s : c.samples) peak = std::max(peak, std::fabs(s));
  if (peak > 0)
    for (float& s : c.samples) s *= 0.5f / peak;
  return c;
}

}  // namespace assetgen
