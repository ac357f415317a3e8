#include "weapons/ObjectPoolManager.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "weapons/ObjectPool.h"

namespace TolmWeaponSystem {

void ObjectPoolManager::Reflect(engine::Fields<ObjectPoolManager>&) {}

void ObjectPoolManager::Start() {
  if (!usedObject) usedObject = std::make_unique<std::vector<engine::Ref<ObjectPool>>>();
}

engine::GameObject* ObjectPoolManager::Instantiate(engine::Ref<engine::GameObject> obj, engine::Vector3 position,
                                                   engine::Quaternion rotation) {
  return Instantiate(obj, position, rotation, -1.0f);
}

engine::GameObject* ObjectPoolManager::Instantiate(engine::Ref<engine::GameObject> obj, engine::Vector3 position,
                                                   engine::Quaternion rotation, float lifeTime) {
  if (!usedObject) return nullptr;  // before the first tick: nothing is spawned
  // An absent template would otherwise match every instance whose template has died.
  if (!obj) return nullptr;
  // By index and by copy: OnSpawn and cloning run hooks that may ask this pool for more objects.
  for (size_t i = 0; i < usedObject->size(); ++i) {
    engine::Ref<ObjectPool> entry = (*usedObject)[i];
    if (!entry) continue;  // destroyed by other code: stays listed, never reused
    if (entry->Prefab.get() == obj.get() && !entry->Active) {
      entry->OnSpawn(position, obj->transform().localScale(), rotation, obj, lifeTime);
      return &entry->gameObject();
    }
  }
  // The clone takes the template's own rotation; OnSpawn applies the requested one.
  engine::GameObject* clone = engine::Instantiate(*obj, position, obj->transform().rotation());
  engine::Ref<ObjectPool> pool = clone->GetComponent<ObjectPool>();
  if (!pool) {
    // Untracked: nothing would ever retire it, so it goes after the lifetime that was asked for
    // (none asked for, or 0: the caller keeps it).
    if (lifeTime > 0) engine::Destroy(clone, lifeTime);
    return clone;
  }
  pool->OnSpawn(position, clone->transform().localScale(), rotation, obj, lifeTime);
  usedObject->push_back(pool);
  return clone;
}

CORVANE_COMPONENT(ObjectPoolManager)

}  // namespace TolmWeaponSystem
