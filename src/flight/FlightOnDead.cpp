/*
 * Finds the flight model once in Awake for derived hooks to read.
 */
#include "flight/FlightOnDead.h"

#include "flight/FlightSystem.h"

namespace CorvaneKit {

// A pointer to a virtual method calls the override, so derived classes can inherit this entry.
void FlightOnDead::Reflect(engine::Fields<FlightOnDead>& f) { f.Method("OnDead", &FlightOnDead::OnDead); }

void FlightOnDead::Awake() { flight = GetComponent<FlightSystem>(); }

CORVANE_COMPONENT(FlightOnDead)

}  // namespace CorvaneKit
