#pragma once
// A stand-in player for balancing runs and scripted flights: it chases the nearest enemy and fires
// homing missiles when the enemy is near the nose. It plays through the touch screen as a person does (a finger
// dragging on the left half, a finger resting on the right half to fire) and looks only at what a
// player sees: its own jet's attitude and height above the ground, and where the enemies are
// (on screen, on the radar and through the target markers).
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class World;
class InputState;
}

namespace CorvaneKit {

class PlayerManager;

class ChaseBot {
 public:
  /// Once per frame, before the frame's input step: moves the bot's fingers.
  void feed(engine::World& world, engine::InputState& input);

 private:
  struct Finger {
    explicit Finger(int fingerId) : id(fingerId) {}
    int id;
    bool down = false;
    engine::Vector2 pos;
  };
  void lift(Finger& f, engine::InputState& input);
  /// The drag wanted this frame, in pixels, x right and y down the screen (down pulls the nose up).
  engine::Vector2 steering(engine::World& world, PlayerManager& marker, bool& fire);

  Finger steer_{9100}, fire_{9101}, throttle_{9102};
  bool throttleSet_ = false;
  float lastH_ = 0, lastV_ = 0;
  int switches_ = 0;
  bool haveLast_ = false;
  std::vector<engine::GameObject*> enemies_;  ///< tag search results, kept so searching allocates nothing
};

}  // namespace CorvaneKit
