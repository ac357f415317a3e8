#pragma once
// On a camera attached to a moving body: a small circular sway and a lag driven by the parent's
// motion and speed during the last physics tick.
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"

namespace engine {
template <class T>
class Fields;
}

namespace CorvaneKit {

class CameraSway : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<CameraSway>& f);

  float SwaySensitivity = 10;  ///< gain of the sway and of the rotation smoothing

  void Awake() override;
  void FixedUpdate() override;

 private:
  float parentMagnitude = 0;                 ///< sway frequency: 0.05 × the parent's speed
  engine::Vector3 positionTemp;              ///< rest local position
  engine::Quaternion rotationTemp;           ///< rest local rotation
  engine::Vector3 parentPositionMagnitude;   ///< parent's last-tick movement, at most length 1
  engine::Vector3 parentPositionTemp;        ///< parent's world position after the last tick
  engine::Vector3 parentRotationMagnitude;   ///< change of the parent's local Euler angles
  // Zero at start: its Euler angles read (0, 0, 0), as the identity's do.
  engine::Quaternion parentRotationTemp{0, 0, 0, 0};
};

}  // namespace CorvaneKit
