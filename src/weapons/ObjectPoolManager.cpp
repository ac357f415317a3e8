#include "weapons/ObjectPoolManager.h"

#include <algorithm>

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
  // The first-cloned returned instance of this template. Checked as it is taken: destroyed since
  // (stays listed, never reused) or live again goes; the next one is tried.
  FreeList& freeList = freeListOf(obj.get());
  auto later = [](uint32_t a, uint32_t b) { return a > b; };
  while (!freeList.heap.empty()) {
    const uint32_t i = freeList.heap.front();
    std::pop_heap(freeList.heap.begin(), freeList.heap.end(), later);
    freeList.heap.pop_back();
    ObjectPool* entry = (*usedObject)[i].get();
    if (!entry) continue;
    entry->listedFree_ = false;
    if (entry->Prefab.get() != obj.get() || entry->Active) continue;
    // OnSpawn runs hooks that may ask this pool for more objects.
    entry->OnSpawn(position, obj->transform().localScale(), rotation, obj, lifeTime);
    return &entry->gameObject();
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
  pool->tracker_ = this;
  pool->trackIndex_ = static_cast<uint32_t>(usedObject->size());
  usedObject->push_back(pool);
  return clone;
}

ObjectPoolManager::FreeList& ObjectPoolManager::freeListOf(const engine::GameObject* prefab) {
  for (FreeList& f : free_)
    if (f.prefab == prefab) return f;
  return free_.emplace_back(FreeList{prefab, {}});
}

void ObjectPoolManager::Returned(ObjectPool& instance, uint32_t index) {
  if (!usedObject || index >= usedObject->size() || (*usedObject)[index].get() != &instance) return;
  if (instance.listedFree_) return;  // returned twice: listed once
  instance.listedFree_ = true;
  FreeList& f = freeListOf(instance.Prefab.get());
  f.heap.push_back(index);
  std::push_heap(f.heap.begin(), f.heap.end(), [](uint32_t a, uint32_t b) { return a > b; });
}

CORVANE_COMPONENT(ObjectPoolManager)

}  // namespace TolmWeaponSystem
