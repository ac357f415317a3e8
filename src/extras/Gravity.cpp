/*
 * Registers a component that exposes no fields and runs no code.
 */
#include "extras/Gravity.h"

#include "engine/core/Registry.h"

namespace extras {

void Gravity::Reflect(engine::Fields<Gravity>&) {}

CORVANE_COMPONENT(Gravity)

}  // namespace extras
