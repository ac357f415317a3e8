/*
 * Start schedules the removal once, so LifeTime has to be set before then to count.
 */
#include "weapons/DeadTime.h"

#include "engine/core/World.h"

namespace TolmWeaponSystem {

void DeadTime::Reflect(engine::Fields<DeadTime>& f) { f.Field("LifeTime", &DeadTime::LifeTime); }

void DeadTime::Start() { engine::Destroy(&gameObject(), LifeTime); }

CORVANE_COMPONENT(DeadTime)

}  // namespace TolmWeaponSystem
