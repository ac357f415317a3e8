/*
 * Registers the component; its reflected fields come entirely from FlightOnDead.
 */
#include "flight/PlayerDead.h"

namespace CorvaneKit {

void PlayerDead::Reflect(engine::Fields<PlayerDead>& f) { f.Inherit<FlightOnDead>(); }

CORVANE_COMPONENT(PlayerDead)

}  // namespace CorvaneKit
