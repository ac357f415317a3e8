#pragma once
// A rigid body simulated by Bullet. Its colliders are the colliders on its own object and on
// descendants that have no body of their own.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

namespace engine {

enum class ForceMode {
  Force,          ///< mass × distance / time², applied over the step
  Acceleration,   ///< distance / time², mass ignored, over the step
  Impulse,        ///< mass × distance / time, at once
  VelocityChange  ///< distance / time, mass ignored, at once
};

struct RigidbodyConstraints {
  bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
  bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;
};

class PhysicsWorld;
struct BodyState;  // Bullet side, owned by the physics world
template <class T>
class Fields;

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // Scene-data fields.
  float mass = 1.0f;
  float drag = 0.0f;          ///< linear damping per second: dv/dt = -drag × v
  float angularDrag = 0.05f;  ///< angular damping per second, likewise
  bool useGravity = true;
  bool isKinematic = false;   ///< moved by its transform only
  bool freezeRotation = false;
  RigidbodyConstraints constraints;  ///< world axes
  /// For small fast shots: the body flies by its velocity, and each step one sweep of its shape
  /// finds what lies on its path, however thin or fast. It touches (contacts as usual) but pushes
  /// nothing and is pushed by nothing, and rays and overlap queries do not see it. Only for a body
  /// with one convex collider on its own object; any other body ignores the flag.
  bool swept = false;

  Vector3 velocity() const;
  void setVelocity(Vector3 v);
  Vector3 angularVelocity() const;  ///< radians per second, world axes
  void setAngularVelocity(Vector3 w);
  Vector3 position() const;
  void setPosition(Vector3 p);
  /// Sets the body's rotation directly (and the transform's), effective at once.
  Quaternion rotation() const;
  void setRotation(Quaternion q);
  void MovePosition(Vector3 p) { setPosition(p); }
  void MoveRotation(Quaternion q) { setRotation(q); }

  void AddForce(Vector3 f, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 f, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 t, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 t, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 f, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  /// A push away from `position`, full strength at the centre falling to zero at `radius`; the
  /// upward modifier lifts the apparent centre below the body (as `position - up × modifier`).
  void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void onEngineEnable() override;
  void onEngineDisable() override;
  void onEngineDestroy() override;

  BodyState* state() const { return state_.get(); }
  static void Reflect(Fields<Rigidbody>& f);

 private:
  friend class PhysicsWorld;
  std::unique_ptr<BodyState> state_;
};

}  // namespace engine
