// Static accessors for behaviours (Time, Random, Debug) and the log and random source.
#include <cmath>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

// ---- Time
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
  auto& t = World::require().time;
  return t.inFixedStep ? t.fixedTime : t.time;
}
float Time::deltaTime() { return World::require().time.deltaTime; }
float Time::fixedDeltaTime() { return World::require().time.fixedDeltaTime; }
// A step of 0 would keep the loop in World::frame() from ending, since it subtracts the step until
// less than one step is left. Both limits themselves are accepted.
bool fixedDeltaTimeAllowed(float dt) { return std::isfinite(dt) && dt >= kMinFixedDeltaTime && dt <= kMaxFixedDeltaTime; }
std::string fixedDeltaTimeRange() { return "0.001 to 1"; }

void Time::setFixedDeltaTime(float dt) {
  World& w = World::require();
  if (fixedDeltaTimeAllowed(dt))
    w.time.fixedDeltaTime = dt;
  else
    w.log.write("TIME: refused a fixed step outside " + fixedDeltaTimeRange() + " s; the step stays");
}
float Time::unscaledDeltaTime() { return World::require().time.unscaledDeltaTime; }
float Time::unscaledTime() { return static_cast<float>(World::require().time.unscaledTime); }
float Time::timeScale() { return World::require().time.timeScale; }
void Time::setTimeScale(float s) {
  World& w = World::require();
  if (std::isnan(s)) {
    w.log.write("TIME: refused a time scale that is not a number; the scale stays");
    return;
  }
  const float clamped = s < 0 ? 0 : s > kMaxTimeScale ? kMaxTimeScale : s;
  // In the background time stands still; the new scale is the one the return brings back.
  (w.app.inBackground ? w.app.heldTimeScale : w.time.timeScale) = clamped;
}
long long Time::frameCount() { return World::require().time.frameCount; }

// ---- Random: xorshift128+, seeded through splitmix64 so nearby seeds give unrelated streams.
void RandomSource::seed_(uint64_t s) {
  // Captures s by reference and advances it on each call, so the two state words come from
  // different points of the splitmix64 sequence.
  auto split = [&s] {
    uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  };
  s_[0] = split();
  s_[1] = split();
  // Two zero words are a fixed point of next(): it would return 0 from then on.
  if (s_[0] == 0 && s_[1] == 0) s_[1] = 1;
}

uint64_t RandomSource::next() {
  uint64_t a = s_[0];
  const uint64_t b = s_[1];
  s_[0] = b;
  a ^= a << 23;
  s_[1] = a ^ b ^ (a >> 17) ^ (b >> 26);
  return s_[1] + b;
}

// hi is left out: range(2, 5) has a span of 3 and gives 2, 3 or 4. An empty or reversed range
// gives lo without drawing, so the stream does not move.
int RandomSource::range(int lo, int hi) {
  if (hi <= lo) return lo;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<int64_t>(next() % span));
}

float RandomSource::range(float lo, float hi) {
  // 24 random bits over [0, 2^24] so both ends can come up.
  double u = static_cast<double>(next() >> 40) / static_cast<double>((1ULL << 24) - 1);
  if (u > 1) u = 1;
  // The difference is taken in double, where two large floats of opposite sign cannot overflow. A
  // reversed pair works too: from 5 to 1, u = 0.25 gives 4.
  return static_cast<float>(lo + (static_cast<double>(hi) - lo) * u);
}

// Draws points in the enclosing cube until one lies in the sphere. About 52% do, so a call takes a
// varying number of draws, three per try.
Vector3 RandomSource::insideUnitSphere() {
  for (;;) {
    Vector3 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}

Vector3 RandomSource::onUnitSphere() {
  for (;;) {
    Vector3 v = insideUnitSphere();
    float m = v.magnitude();
    if (m > 1e-3f) return v / m;
  }
}

Vector2 RandomSource::insideUnitCircle() {
  for (;;) {
    Vector2 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}

Quaternion RandomSource::rotation() {
  // Uniform over rotations (Shoemake).
  float u1 = value(), u2 = range(0.0f, 2 * Mathf::PI), u3 = range(0.0f, 2 * Mathf::PI);
  float a = std::sqrt(1 - u1), b = std::sqrt(u1);
  return Quaternion::Normalize({a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}

// The int form leaves hi out, the float form can return it: Range(0, 3) stops at 2, Range(0.0f,
// 3.0f) can give 3.
int Random::Range(int lo, int hi) { return World::require().random.range(lo, hi); }
float Random::Range(float lo, float hi) { return World::require().random.range(lo, hi); }
float Random::value() { return World::require().random.value(); }
Vector3 Random::insideUnitSphere() { return World::require().random.insideUnitSphere(); }
Vector3 Random::onUnitSphere() { return World::require().random.onUnitSphere(); }
Vector2 Random::insideUnitCircle() { return World::require().random.insideUnitCircle(); }
Quaternion Random::rotation() { return World::require().random.rotation(); }
void Random::InitState(uint64_t seed) { World::require().random.seed_(seed); }

// ---- Log
void Log::write(std::string_view raw) {
  // A log line is one line: data text inside it (names, values) cannot split it or reach the
  // terminal as escape sequences.
  std::string safe;
  if (hasControlCharacters(raw)) safe = safeLine(raw, 2000);
  std::string_view line = safe.empty() ? raw : std::string_view(safe);
  // Counted under the text as written out, so count() needs the rewritten form of a line that held
  // control characters.
  auto it = counts_.find(line);
  if (it == counts_.end())
    counts_.emplace(std::string(line), 1);
  else
    ++it->second;
  ++total_;
  if (echo_) std::cerr << line << '\n';
  if (sink_) sink_(line);
}

int Log::count(std::string_view line) const {
  auto it = counts_.find(line);
  return it == counts_.end() ? 0 : it->second;
}

void Log::clear() {
  counts_.clear();
  total_ = 0;
}

// The three levels share one log and add no prefix, so equal texts add to the same count.
void Debug::Log(std::string_view line) { World::require().log.write(line); }
void Debug::LogWarning(std::string_view line) { World::require().log.write(line); }
void Debug::LogError(std::string_view line) { World::require().log.write(line); }

}  // namespace engine
