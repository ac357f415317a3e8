#pragma once
// The scene's pool: every instance it has cloned, in cloning order, and the spawn requests.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"

namespace engine {
template <class T>
class Fields;
}

namespace TolmWeaponSystem {

class ObjectPool;

class ObjectPoolManager : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<ObjectPoolManager>& f);

  void Start() override;

  /// Spawns `obj` at a pose: reuses the first returned instance of that template, else clones it.
  /// Returns nullptr before this manager's first tick (its list does not exist yet).
  /// lifeTime -1 keeps the instance's own LifeTime; 0 switches the automatic return off.
  engine::GameObject* Instantiate(engine::Ref<engine::GameObject> obj, engine::Vector3 position,
                                  engine::Quaternion rotation, float lifeTime);
  engine::GameObject* Instantiate(engine::Ref<engine::GameObject> obj, engine::Vector3 position,
                                  engine::Quaternion rotation);

  /// Instances cloned so far (entries are never removed, even when destroyed elsewhere).
  size_t instanceCount() const { return usedObject ? usedObject->size() : 0; }

 private:
  /// Absent until the first tick; only ever grows.
  std::unique_ptr<std::vector<engine::Ref<ObjectPool>>> usedObject;
};

}  // namespace TolmWeaponSystem
