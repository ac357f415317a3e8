#pragma once
// Looking around with the mouse or a finger: a drag turns the object (yaw about the world's up,
// pitch about its own right, no roll), eased like the rig's movement, on unscaled time.
#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

namespace extras {

class MouseLook : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<MouseLook>& f);

  float Sensitivity = 0.15f;  ///< degrees per pixel dragged
  float Smoothing = 12;       ///< 1/s
  float MinPitch = -89, MaxPitch = 89;  ///< degrees; negative looks up

  void Start() override;
  void Update() override;

 private:
  float yaw_ = 0, pitch_ = 0, goalYaw_ = 0, goalPitch_ = 0;
};

}  // namespace extras
