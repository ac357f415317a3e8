/*
 * Registers MissionFixture as a component so test scenes can create it.
 */
#include "MissionFixture.h"

namespace ai_test {
CORVANE_COMPONENT(MissionFixture)
}
