/*
 * Runs one emitter's particles on the CPU: Step ages and moves the living, drops the expired, then
 * emits new ones, and AppendTo turns those alive into billboards. All randomness comes from one
 * generator state, so the order of the draws affects the result.
 */
#include "engine/gfx/particle_sim.h"

#include <algorithm>
#include <cmath>

namespace engine::window {

// An xorshift whose low 24 bits give a value from 0 up to but not including 1. The state must not
// be zero, since it would stay zero.
float ParticleEmitterSim::Random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ & 0xFFFFFF) / 16777216.0f;
}

Vector3 ParticleEmitterSim::RandomDirection(bool cone, Vector3 forward) {
  // Uniform on the sphere, or within 25 degrees of the forward axis for a cone.
  float z = cone ? 1.0f - Random01() * (1.0f - std::cos(25.0f * 3.14159265f / 180.0f)) : Random01() * 2 - 1;
  float a = Random01() * 6.2831853f, r = std::sqrt(std::max(0.0f, 1 - z * z));
  Vector3 local{r * std::cos(a), r * std::sin(a), z};
  if (!cone) return local;
  Vector3 f = forward.normalized();
  if (f.magnitude() < 0.5f) f = {0, 0, 1};
  // A reference axis well away from forward keeps the cross product from vanishing.
  Vector3 ref = std::fabs(f.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
  Vector3 u = Vector3::Cross(ref, f).normalized(), v = Vector3::Cross(f, u);
  return u * local.x + v * local.y + f * local.z;
}

void ParticleEmitterSim::Emit(const EmitterParams& p, Vector3 position, Vector3 forward, int n) {
  for (int i = 0; i < n && particles_.size() < kMaxParticles; ++i) {
    Vector3 dir = RandomDirection(p.cone, forward);
    float speed = p.startSpeed * (0.6f + 0.4f * Random01());
    P q;
    q.position = position + RandomDirection(false, forward) * (0.2f * p.startSize * Random01());
    q.velocity = dir * speed;
    q.age = 0;
    // At least 0.05 s, so AppendTo can divide by it.
    q.life = std::max(0.05f, p.startLifetime * (0.75f + 0.25f * Random01()));
    q.rotation = Random01() * 6.2831853f;
    q.spin = (Random01() - 0.5f) * 2.0f;
    particles_.push_back(q);
  }
}

void ParticleEmitterSim::Step(const EmitterParams& p, bool playing, int playCount, double playStartedAt, double now,
                              Vector3 position, Vector3 forward, float dt) {
  dt = std::max(dt, 0.0f);
  for (P& q : particles_) {
    q.age += dt;
    q.velocity.y -= p.gravity * dt;
    // Clamped at zero so that a step longer than about 1.67 s stops a particle instead of
    // reversing it.
    q.velocity *= std::max(0.0f, 1.0f - 0.6f * dt);  // air drag: bursts slow and hang
    q.position += q.velocity * dt;
    q.rotation += q.spin * dt;
  }
  std::erase_if(particles_, [](const P& q) { return q.age >= q.life; });
  // A changed count marks a new play: the leftover fraction is dropped and the burst fires once.
  if (playCount != lastPlayCount_) {
    lastPlayCount_ = playCount;
    carry_ = 0;
    if (playing) Emit(p, position, forward, p.burst);
  }
  bool emitting = playing && (p.loop || now - playStartedAt < p.duration);
  if (emitting && p.emissionRate > 0) {
    // Fractions carry over between steps: at 30 per second and a dt of 0.05, 1.5 emits one and
    // keeps 0.5, and the next step emits two.
    carry_ += p.emissionRate * dt;
    int n = static_cast<int>(carry_);
    carry_ -= static_cast<float>(n);
    Emit(p, position, forward, n);
  }
}

void ParticleEmitterSim::AppendTo(const EmitterParams& p, ParticleBatch& alpha, ParticleBatch& additive) const {
  for (const P& q : particles_) {
    float t = std::clamp(q.age / q.life, 0.0f, 1.0f);
    Color c = Color::LerpUnclamped(p.startColor, p.endColor, t);
    c.a *= std::min(1.0f, q.age / 0.05f + 0.3f);  // soft pop-in
    // Brightness picks the batch: (1, 0.5, 0) gives 0.575 and goes to additive, a grey of 0.4 to
    // alpha. The current colour decides, so a particle can change batch as it ages.
    float lum = 0.3f * c.r + 0.55f * c.g + 0.15f * c.b;
    Particle out{q.position, p.startSize + (p.endSize - p.startSize) * t, q.rotation, c};
    (lum > 0.5f ? additive : alpha).particles.push_back(out);
  }
}

}  // namespace engine::window
