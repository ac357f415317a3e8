#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace assetgen {

namespace {

constexpr int kRate = 44100;
constexpr float kTwoPi = 6.28318530718f;

// xorshift noise: the same clip on every machine.
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
  float Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<float>(s_ & 0xFFFFFF) / 8388608.0f - 1.0f;
  }

 private:
  uint32_t s_;
};

// One-pole low-pass; cutoff may change per sample.
class LowPass {
 public:
  float Step(float x, float cutoffHz) {
    float a = 1.0f - std::exp(-kTwoPi * cutoffHz / kRate);
    y_ += a * (x - y_);
    return y_;
  }

 private:
  float y_ = 0;
};

SoundWave Make(float seconds) {
  SoundWave c;
  c.sampleRate = kRate;
  c.samples.assign(static_cast<size_t>(seconds * kRate), 0.0f);
  return c;
}

void Normalize(SoundWave& c, float peak) {
  float m = 0;
  for (float s : c.samples) m = std::max(m, std::fabs(s));
  if (m > 0)
    for (float& s : c.samples) s *= peak / m;
}

// Short fade at both ends so a clip never starts or stops with a click.
void Declick(SoundWave& c, float inSeconds, float outSeconds) {
  size_t n = c.samples.size();
  size_t fi = std::min(n, static_cast<size_t>(inSeconds * kRate));
  size_t fo = std::min(n, static_cast<size_t>(outSeconds * kRate));
  for (size_t i = 0; i < fi; ++i) c.samples[i] *= static_cast<float>(i) / fi;
  for (size_t i = 0; i < fo; ++i) c.samples[n - 1 - i] *= static_cast<float>(i) / fo;
}

SoundWave Cannon() {
  // A sharp crack over a short low thump.
  SoundWave c = Make(0.22f);
  Noise noise(11);
  LowPass lp1, lp2;
  float phase = 0;
  for (size_t i = 0; i < c.samples.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float crack = lp2.Step(lp1.Step(noise.Next(), 5200), 3000) * std::exp(-t / 0.025f);
    phase += kTwoPi * (95.0f - 45.0f * std::min(t / 0.12f, 1.0f)) / kRate;
    float thump = std::sin(phase) * std::exp(-t / 0.045f);
    c.samples[i] = 1.6f * crack + 0.7f * thump;
  }
  Declick(c, 0.001f, 0.02f);
  Normalize(c, 0.85f);
  return c;
}

SoundWave MissileLaunch() {
  // Ignition pop, then a roaring hiss that brightens and fades as the missile leaves.
  SoundWave c = Make(1.6f);
  Noise noise(23);
  LowPass lp1, lp2, pop;
  for (size_t i = 0; i < c.samples.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float n = noise.Next();
    float env = std::min(t / 0.06f, 1.0f) * std::exp(-t / 0.7f);
    float cutoff = 900.0f + 2600.0f * std::min(t / 0.4f, 1.0f) * std::exp(-t / 1.2f);
    float roar = lp2.Step(lp1.Step(n, cutoff), cutoff * 1.5f) * env;
    float ignition = pop.Step(n, 1500) * std::exp(-t / 0.03f);
    c.samples[i] = 1.3f * roar + 1.0f * ignition;
  }
  Declick(c, 0.002f, 0.15f);
  Normalize(c, 0.8f);
  return c;
}

SoundWave Explosion() {
  // A deep boom with a falling rumble and a few crackles in its first part.
  SoundWave c = Make(2.4f);
  Noise noise(37), crackle(41);
  LowPass lp1, lp2, lp3;
  float phase = 0;
  for (size_t i = 0; i < c.samples.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float cutoff = 150.0f + 1400.0f * std::exp(-t / 0.25f);
    float rumble = lp2.Step(lp1.Step(noise.Next(), cutoff), cutoff) * std::min(t / 0.004f, 1.0f) * std::exp(-t / 0.55f);
    phase += kTwoPi * (30.0f + 35.0f * std::exp(-t / 0.3f)) / kRate;
    float boom = std::sin(phase) * std::exp(-t / 0.4f);
    float k = crackle.Next();
    float spark = (std::fabs(k) > 0.9985f && t < 0.9f) ? k : 0.0f;
    c.samples[i] = 2.5f * rumble + 0.8f * boom + lp3.Step(spark * 6.0f, 4000) * std::exp(-t / 0.5f);
  }
  Declick(c, 0.001f, 0.3f);
  Normalize(c, 0.95f);
  return c;
}

// A metallic click: a short noise tick and a damped ring at a few partials.
void AddClick(SoundWave& c, float at, float freq, float gain, uint32_t seed) {
  Noise noise(seed);
  size_t start = static_cast<size_t>(at * kRate);
  for (size_t i = start; i < c.samples.size(); ++i) {
    float t = static_cast<float>(i - start) / kRate;
    if (t > 0.12f) break;
    float ring = std::sin(kTwoPi * freq * t) + 0.5f * std::sin(kTwoPi * freq * 2.71f * t);
    c.samples[i] += gain * (ring * std::exp(-t / 0.012f) + 0.8f * noise.Next() * std::exp(-t / 0.003f));
  }
}

SoundWave Reload() {
  SoundWave c = Make(0.5f);
  AddClick(c, 0.0f, 2100, 1.0f, 51);
  AddClick(c, 0.09f, 1500, 0.6f, 52);
  AddClick(c, 0.3f, 2600, 1.0f, 53);
  Declick(c, 0.0005f, 0.05f);
  Normalize(c, 0.7f);
  return c;
}

SoundWave Click() {
  SoundWave c = Make(0.06f);
  AddClick(c, 0.0f, 1800, 1.0f, 61);
  Declick(c, 0.0005f, 0.02f);
  Normalize(c, 0.6f);
  return c;
}

SoundWave ArmourWarning() {
  // Two short falling square-ish beeps: an alarm that reads over the engine and the guns.
  SoundWave c = Make(0.5f);
  for (int beep = 0; beep < 2; ++beep) {
    const float start = 0.25f * static_cast<float>(beep);
    const size_t from = static_cast<size_t>(start * kRate), to = static_cast<size_t>((start + 0.17f) * kRate);
    for (size_t i = from; i < to && i < c.samples.size(); ++i) {
      const float t = static_cast<float>(i - from) / kRate;
      const float phase = kTwoPi * (1250.0f * t - 450.0f * t * t);  // 1250 Hz falling 900 Hz a second
      const float tone = std::sin(phase) + 0.3f * std::sin(3.0f * phase);
      const float env = std::min(1.0f, t * 400.0f) * std::min(1.0f, (0.17f - t) * 200.0f);
      c.samples[i] = tone * env;
    }
  }
  Declick(c, 0.001f, 0.02f);
  Normalize(c, 0.6f);
  return c;
}

SoundWave JetEngine() {
  // Turbine whine (partials that fit a whole number of cycles in the loop) over a filtered roar.
  // The roar is made longer than the loop and its tail cross-faded into the start, so the seam is
  // just two neighbouring samples of one continuous noise.
  constexpr float kLoop = 2.0f;
  constexpr int kFade = kRate / 5;
  const int n = static_cast<int>(kLoop * kRate);
  std::vector<float> roar(n + kFade);
  Noise noise(71);
  LowPass lp1, lp2, hiss1;
  for (float& s : roar) {
    float x = noise.Next();
    s = 1.2f * lp2.Step(lp1.Step(x, 420), 600) + 0.08f * hiss1.Step(x, 6000);
  }
  SoundWave c = Make(kLoop);
  c.loop = true;
  for (int i = 0; i < n; ++i) {
    float r = roar[i];
    if (i < kFade) {
      float w = static_cast<float>(i) / kFade;  // equal-power: noise halves are uncorrelated
      r = roar[i] * std::sqrt(w) + roar[n + i] * std::sqrt(1 - w);
    }
    float t = static_cast<float>(i) / kRate;
    float whine = 0.10f * std::sin(kTwoPi * 840.0f * t) + 0.05f * std::sin(kTwoPi * 1680.5f * t) +
                  0.06f * std::sin(kTwoPi * 110.0f * t);
    c.samples[i] = r + whine;
  }
  Normalize(c, 0.6f);
  return c;
}

}  // namespace

const std::vector<SoundEntry>& SoundTable() {
  static const std::vector<SoundEntry> table = {
      {"cannon", Cannon}, {"missile_launch", MissileLaunch}, {"explosion", Explosion},
      {"reload", Reload}, {"click", Click},                   {"jet_engine", JetEngine},
      {"menu_music", MenuMusic}, {"armour_warning", ArmourWarning},
  };
  return table;
}

std::vector<int16_t> To16Bit(const SoundWave& w) {
  std::vector<int16_t> out(w.samples.size());
  for (size_t i = 0; i < w.samples.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(w.samples[i], -1.0f, 1.0f) * 32767.0f));
  return out;
}

}  // namespace assetgen
