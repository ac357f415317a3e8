#pragma once
// The free camera's movement: flies its object along the camera's own axes at `Speed` (changed by
// the wheel or a pinch), easing toward where the input puts it so motion stays smooth, on
// unscaled time so it flies while the game is paused. Input from FreeCameraInput.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
template <class T>
class Fields;
}

namespace extras {

class CameraRigSmoother : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<CameraRigSmoother>& f);

  float Speed = 60;        ///< metres a second
  float MinSpeed = 2;
  float MaxSpeed = 3000;
  float FastFactor = 4;    ///< with Shift held
  float Smoothing = 6;     ///< 1/s: how quickly the camera closes on where the input puts it

  void Start() override;
  void Update() override;

 private:
  engine::Vector3 goal_;
};

}  // namespace extras
