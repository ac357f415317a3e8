/*
 * Moves a goal point by the frame's free-camera input and eases the object toward it. Start sets
 * the goal to the object's position, so the first Update does not pull it elsewhere. Later only
 * input moves the goal, so a position set from outside is eased back.
 */
#include "extras/CameraRigSmoother.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "extras/FreeCameraInput.h"

namespace extras {

void CameraRigSmoother::Reflect(engine::Fields<CameraRigSmoother>& f) {
  f.Field("Speed", &CameraRigSmoother::Speed);
  f.Field("MinSpeed", &CameraRigSmoother::MinSpeed);
  f.Field("MaxSpeed", &CameraRigSmoother::MaxSpeed);
  f.Field("FastFactor", &CameraRigSmoother::FastFactor);
  f.Field("Smoothing", &CameraRigSmoother::Smoothing);
}

void CameraRigSmoother::Start() { goal_ = transform().position(); }

void CameraRigSmoother::Update() {
  const FreeCameraFrame& in = FreeCameraInput::Read();
  // The inner max keeps the bounds in order when MaxSpeed is below MinSpeed, as std::clamp
  // requires.
  Speed = std::clamp(Speed * in.speedFactor, MinSpeed, std::max(MinSpeed, MaxSpeed));
  const float dt = engine::Time::unscaledDeltaTime();
  engine::Transform& t = transform();
  const engine::Vector3 dir = t.right() * in.move.x + t.up() * in.move.y + t.forward() * in.move.z;
  goal_ = goal_ + dir * (Speed * (in.fast ? FastFactor : 1.0f) * dt);
  // Exponential easing: the same feel at any frame rate.
  const float k = Smoothing > 0 ? 1.0f - std::exp(-Smoothing * dt) : 1.0f;
  // With Smoothing 6 at 60 frames a second, k is about 0.095; a Smoothing of 0 or less jumps
  // straight to the goal.
  t.setPosition(engine::Vector3::LerpUnclamped(t.position(), goal_, k));
}

CORVANE_COMPONENT(CameraRigSmoother)

}  // namespace extras
