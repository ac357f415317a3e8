/*
 * Exposes the battle area's floor switch as a named field.
 */
#include "ai/BattleCenter.h"

namespace CorvaneKit {

void BattleCenter::Reflect(engine::Fields<BattleCenter>& f) { f.Field("FixedFloor", &BattleCenter::FixedFloor); }

CORVANE_COMPONENT(BattleCenter)

}  // namespace CorvaneKit
