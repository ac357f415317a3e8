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
  virtual ~ChaseBot() = default;
  /// Once per frame, before the frame's input step: moves the bot's fingers.
  void feed(engine::World& world, engine::InputState& input);

 protected:
  /// What the pilot makes of one frame: the target's direction off the nose as seen from behind the
  /// jet (radians: h right, v up), how far off the nose it is and how far away, and whether the
  /// ground is too close.
  struct Sight {
    bool target = false;
    bool danger = false;
    float h = 0, v = 0, off = 0, distance = 0;
  };
  /// Whether the pilot knows of this enemy at all (the chase bot knows of every one).
  virtual bool notices(engine::World& world, engine::GameObject& enemy, engine::Vector3 from);
  /// The sight the pilot acts on this frame, given the true one (the chase bot acts at once).
  virtual Sight react(engine::World& world, const Sight& now);
  /// Whether the fire finger rests this frame, given whether the aim calls for fire.
  virtual bool trigger(engine::World& world, bool wanted);
  /// How far the steering finger may travel in one frame, in pixels.
  virtual float fingerReach(engine::World& world);
  /// How long the steering finger stays up when it lifts at the edge of the zone, in seconds.
  virtual float regrip() const { return 0; }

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
  double liftedAt_ = -1;  ///< game time the steering finger last lifted at the zone's edge
  std::vector<engine::GameObject*> enemies_;  ///< tag search results, kept so searching allocates nothing
};

}  // namespace CorvaneKit
