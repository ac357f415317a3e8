#pragma once
// The scene's pool: every instance it has cloned, in cloning order, and the spawn requests.
#include <cstdint>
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

  /// An instance of this pool went back (ObjectPool::Destroying): it may be handed out again.
  void Returned(ObjectPool& instance, uint32_t index);

 private:
  /// Absent until the first tick; only ever grows.
  std::unique_ptr<std::vector<engine::Ref<ObjectPool>>> usedObject;

  /// Returned instances of one template, as a min-heap of their places in `usedObject`, so a
  /// request takes the first-cloned free instance without walking every instance. Entries are
  /// checked again when taken (an instance may since have been destroyed or spawned).
  struct FreeList {
    const engine::GameObject* prefab;
    std::vector<uint32_t> heap;
  };
  std::vector<FreeList> free_;
  FreeList& freeListOf(const engine::GameObject* prefab);
};

}  // namespace TolmWeaponSystem
