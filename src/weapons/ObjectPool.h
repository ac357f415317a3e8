#pragma once
// On every template that is recycled: remembers its template and lifetime, and resets and
// deactivates its own object instead of being destroyed ("returning to the pool").
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"

namespace engine {
template <class T>
class Fields;
class Rigidbody;
class LineRenderer;
class TrailRenderer;
}  // namespace engine

namespace TolmWeaponSystem {

class ObjectPoolManager;

class ObjectPool : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<ObjectPool>& f);

  bool Active = false;                      ///< live from a spawn until it returns
  engine::Ref<engine::GameObject> Prefab;  ///< template of the last spawn; the manager's match key
  float LifeTime = 0;                       ///< seconds until it returns by itself; <= 0 never

  void Awake() override;
  void OnEnable() override;

  /// Places, resets and activates this instance (called by the manager). lifeTime -1 keeps LifeTime.
  virtual void OnSpawn(engine::Vector3 position, engine::Vector3 scale, engine::Quaternion rotation,
                       engine::Ref<engine::GameObject> prefab, float lifeTime);
  /// A lifetime timer ran out (also called by dealers that retire a projectile at once).
  virtual void OnDestroyed();
  /// Back to the pool at once: pose restored, renderer off, object deactivated.
  void Destroying();
  /// Starts the lifetime timer setDestrying(time); two names for one operation.
  void SetDestroy(float time);
  void Destroying(float time);

  engine::Routine setDestrying(float time);
  engine::Routine resetTrail();

 private:
  friend class ObjectPoolManager;
  engine::Vector3 positionTemp;
  engine::Quaternion rotationTemp;
  engine::Vector3 scaleTemp = engine::Vector3::one();
  engine::Ref<engine::Rigidbody> rigidBody;
  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Ref<engine::TrailRenderer> trailRenderer;
  float trailTemp = 0;

  // The manager that cloned this instance, its place in that manager's list, and whether it is
  // on the manager's list of returned instances.
  engine::Ref<ObjectPoolManager> tracker_;
  uint32_t trackIndex_ = 0;
  bool listedFree_ = false;
};

}  // namespace TolmWeaponSystem
