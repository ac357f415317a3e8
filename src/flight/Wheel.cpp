/*
 * Scales Axis by the tick's time step: 90 on x over 0.02 seconds turns 1.8 degrees.
 */
#include "flight/Wheel.h"

#include "engine/core/Time.h"

namespace CorvaneKit {

void Wheel::Reflect(engine::Fields<Wheel>& f) { f.Field("Axis", &Wheel::Axis); }

void Wheel::FixedUpdate() { transform().Rotate(Axis * engine::Time::deltaTime()); }

CORVANE_COMPONENT(Wheel)

}  // namespace CorvaneKit
