#pragma once
// The camera rig: chases the followed aircraft at every physics tick (looks ahead of its nose,
// slides toward a point behind and above it with a lag that grows with distance) and switches
// between the listed cameras, keeping one camera and one audio listener on.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
template <class T>
class Fields;
}

namespace CorvaneKit {

class FlightView : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<FlightView>& f);

  engine::Ref<engine::GameObject> Target;                 ///< unset: the player marker's object
  std::vector<engine::Ref<engine::GameObject>> Cameras;  ///< the rig appends itself on creation
  float FollowSpeedMult = 0.5f;                           ///< position chase gain per unit of distance
  float TurnSpeedMult = 5;                                ///< how fast the chase offset turns
  engine::Vector3 Offset{10, 0.5f, 10};                   ///< x look-ahead, y height (in up axes), z distance

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  /// Makes the next listed camera the only enabled one (wrapping).
  void SwitchCameras();
  void AddCamera(engine::Ref<engine::GameObject> cam);

  int currentIndex() const { return indexCamera; }

 private:
  int indexCamera = 0;
  engine::Vector3 positionTargetUp;  ///< smoothed chase direction, world space
};

}  // namespace CorvaneKit
