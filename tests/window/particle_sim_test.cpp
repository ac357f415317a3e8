/*
 * Drives a particle emitter by hand, with no window or GL context, and checks how many particles
 * live and where they are. Each test passes Step its own clock and time step, so nothing depends
 * on real time. AppendTo then sorts the live particles into an alpha and an additive batch.
 */
#include <gtest/gtest.h>

#include "engine/gfx/particle_sim.h"

namespace engine::window {
namespace {

TEST(ParticleSim, BurstOnPlayEmissionForTheDurationThenDieOut) {
  EmitterParams p;
  p.burst = 20;
  p.emissionRate = 60;
  p.duration = 0.5f;
  p.startLifetime = 1.0f;
  ParticleEmitterSim sim;
  const float dt = 1.0f / 60;
  double now = 0;
  sim.Step(p, true, 1, 0.0, now, {}, {0, 0, 1}, dt);
  EXPECT_GE(sim.Count(), 20u) << "the burst at Play";
  // With the first call this makes 30 steps of 1/60 s, so 60 per second adds about 30 particles to
  // the burst of 20 before any reaches its 1 s lifetime.
  for (int i = 0; i < 29; ++i) sim.Step(p, true, 1, 0.0, now += dt, {}, {0, 0, 1}, dt);
  size_t atHalf = sim.Count();
  EXPECT_NEAR(static_cast<double>(atHalf), 20 + 30, 4) << "emitted at the rate while emitting";
  for (int i = 0; i < 30; ++i) sim.Step(p, true, 1, 0.0, now += dt, {}, {0, 0, 1}, dt);
  EXPECT_LT(sim.Count(), atHalf) << "no emission after the duration; the oldest died";
  // The clock ends near 1.98 s, past the roughly 1.5 s at which the last particle emitted expires.
  for (int i = 0; i < 60; ++i) sim.Step(p, true, 1, 0.0, now += dt, {}, {0, 0, 1}, dt);
  EXPECT_EQ(sim.Count(), 0u);
}

TEST(ParticleSim, StoppedOrPausedSystemsEmitNothingAndFreezeInPlace) {
  EmitterParams p;
  p.loop = true;
  p.emissionRate = 100;
  ParticleEmitterSim sim;
  sim.SyncPlayCount(3);
  // At 100 per second this half second would give about 50 particles if the playing flag were
  // ignored.
  sim.Step(p, false, 3, 0.0, 1.0, {}, {0, 0, 1}, 0.5f);
  EXPECT_EQ(sim.Count(), 0u) << "not playing";
  sim.Step(p, true, 3, 0.0, 1.0, {}, {0, 0, 1}, 0.1f);
  size_t n = sim.Count();
  EXPECT_GT(n, 5u);
  ParticleBatch a1, b1, a2, b2;
  sim.AppendTo(p, a1, b1);
  // The clock still advances by 0.1 here, so the freeze must come from the zero step.
  sim.Step(p, true, 3, 0.0, 1.1, {}, {0, 0, 1}, 0.0f);  // time scale 0: nothing moves or dies
  sim.AppendTo(p, a2, b2);
  EXPECT_EQ(sim.Count(), n);
  ASSERT_EQ(a1.particles.size() + b1.particles.size(), a2.particles.size() + b2.particles.size());
  auto& x = a1.particles.empty() ? b1.particles : a1.particles;
  auto& y = a2.particles.empty() ? b2.particles : a2.particles;
  EXPECT_FLOAT_EQ(x[0].position.x, y[0].position.x);
}

TEST(ParticleSim, ConeFollowsForwardAndColoursSplitBlending) {
  EmitterParams p;
  p.cone = true;
  p.burst = 50;
  p.emissionRate = 0;
  p.startSpeed = 10;
  p.startColor = {1, 0.9f, 0.5f, 1};   // fire: glows
  p.endColor = {0.1f, 0.1f, 0.1f, 0};  // smoke: blends
  ParticleEmitterSim sim;
  sim.Step(p, true, 1, 0.0, 0.0, {0, 0, 0}, {1, 0, 0}, 0.0f);
  // At speed 10 for 0.1 s a particle travels about 1 unit, which leaves room for the cone's spread
  // above the 0.2 bound.
  sim.Step(p, true, 1, 0.0, 0.1, {0, 0, 0}, {1, 0, 0}, 0.1f);
  ParticleBatch alpha, additive;
  sim.AppendTo(p, alpha, additive);
  ASSERT_EQ(alpha.particles.size() + additive.particles.size(), 50u);
  EXPECT_GT(additive.particles.size(), 40u) << "young fire particles glow";
  for (const Particle& q : additive.particles) EXPECT_GT(q.position.x, 0.2f) << "the cone points along +X";
}

}  // namespace
}  // namespace engine::window
