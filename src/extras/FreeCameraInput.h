#pragma once
// The free camera's input, read once a frame for every behaviour of the rig: movement from the
// keys (WASD or the arrows, Q/E down and up, Shift faster), looking from a drag (the mouse with its
// button held, or one finger), and a speed factor from the wheel or a two-finger pinch.
#include "engine/math/Vector3.h"

namespace engine {
class InputState;
class World;
}  // namespace engine

namespace extras {

struct FreeCameraFrame {
  engine::Vector3 move;   ///< -1..1 per axis in the camera's frame: x right, y up, z forward
  engine::Vector2 look;   ///< pixels dragged this frame, x right, y up
  float speedFactor = 1;  ///< multiplies the speed: wheel steps and pinches of this frame
  bool fast = false;      ///< Shift held
};

class FreeCameraInput {
 public:
  /// Where the rig reads from: nullptr for the world's input state, or a state of its own that the
  /// window's devices feed (a replay in a window: the script drives the game, the devices the
  /// camera). The world steps its own state; a separate one is stepped here once a frame.
  static void setSource(engine::World& world, engine::InputState* source);
  /// This frame's input (computed at the first call of the frame).
  static const FreeCameraFrame& Read();

  static constexpr float kWheelStep = 1.25f;  ///< speed factor of one wheel notch
};

}  // namespace extras
