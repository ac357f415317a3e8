/*
 * Scales Speed by the frame time: 360 degrees per second over 0.02 seconds turns 7.2 degrees.
 */
#include "flight/RotatePropler.h"

#include "engine/core/Time.h"

void RotatePropler::Reflect(engine::Fields<RotatePropler>& f) { f.Field("Speed", &RotatePropler::Speed); }

void RotatePropler::Update() { transform().Rotate(0, Speed * engine::Time::deltaTime(), 0); }

CORVANE_COMPONENT(RotatePropler)
