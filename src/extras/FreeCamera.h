#pragma once
// The free camera as a whole: the FreeCamera template (a camera drawn over every other, the rig
// smoother and mouse-look), placed behind the player's jet (or where the scene's camera is) and
// kept across scene loads, so a run or a replay can be watched from anywhere.
#include "extras/FreeCameraInput.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace extras {

/// Adds the free camera to the running scene unless one is there; returns it (nullptr, with a log
/// line, when the template will not load).
engine::GameObject* AttachFreeCamera(engine::World& world);

}  // namespace extras
