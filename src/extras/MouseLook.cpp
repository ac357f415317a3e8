/*
 * Drags move a goal yaw and pitch, and the shown angles close in on that goal every frame before
 * the rotation is written.
 */
#include "extras/MouseLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "extras/FreeCameraInput.h"

namespace extras {

void MouseLook::Reflect(engine::Fields<MouseLook>& f) {
  f.Field("Sensitivity", &MouseLook::Sensitivity);
  f.Field("Smoothing", &MouseLook::Smoothing);
  f.Field("MinPitch", &MouseLook::MinPitch);
  f.Field("MaxPitch", &MouseLook::MaxPitch);
}

void MouseLook::Start() {
  const engine::Vector3 e = transform().eulerAngles();
  yaw_ = goalYaw_ = e.y;
  // Euler angles may read 350 for a pitch of -10; unconverted, the clamp in Update would throw it
  // to MaxPitch.
  pitch_ = goalPitch_ = e.x > 180 ? e.x - 360 : e.x;
}

void MouseLook::Update() {
  const FreeCameraFrame& in = FreeCameraInput::Read();
  goalYaw_ += in.look.x * Sensitivity;
  goalPitch_ = std::clamp(goalPitch_ - in.look.y * Sensitivity, MinPitch, MaxPitch);
  // The exponential keeps the easing independent of frame rate: 12 at 1/60 s closes about 18% of
  // the gap.
  const float k = Smoothing > 0 ? 1.0f - std::exp(-Smoothing * engine::Time::unscaledDeltaTime()) : 1.0f;
  yaw_ += (goalYaw_ - yaw_) * k;
  pitch_ += (goalPitch_ - pitch_) * k;
  transform().setRotation(engine::Quaternion::Euler(pitch_, yaw_, 0));
}

CORVANE_COMPONENT(MouseLook)

}  // namespace extras
