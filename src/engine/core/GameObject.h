#pragma once
// Scene objects: name, tag, active flags, a transform, components, and messages by name.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class World;
class Behaviour;
struct ComponentType;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class GameObject : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  std::string name;
  /// Layer number; ray casts pass through objects on kIgnoreRaycastLayer (projectiles, effects).
  int layer = 0;
  static constexpr int kIgnoreRaycastLayer = 2;
  /// Widgets drawn above everything else, the game's GUI pass included (ads in front of the game).
  static constexpr int kOverlayLayer = 31;
  const std::string& tag() const { return tag_; }
  void setTag(std::string t);
  bool CompareTag(std::string_view t) const { return tag_ == t; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }
  /// Object templates (prefabs) live outside the scene: no hooks, not found by searches.
  bool isTemplate() const { return template_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activation runs creation hooks (first time), enable hooks and queues starts; deactivation runs
  /// disable hooks and cancels waiting routines, for this object and its descendants.
  void SetActive(bool active);

  // --- Components ---
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c), typeid(T));
    return raw;
  }
  Component* AddComponent(const ComponentType& type);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) out.push_back(t);
    return out;
  }
  /// Self, then active descendants depth-first in hierarchy order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !template_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_.children())
      if (auto* t = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  // The same two searches into a vector the caller keeps (cleared first): no allocation once warm.
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) out.push_back(t);
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    collectInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }

  // --- Messages by name: to every component of this object that handles the name with the
  // argument's type. Inactive objects receive nothing. ---
  void SendMessage(std::string_view name, SendMessageOptions opt = SendMessageOptions::RequireReceiver);
  template <class A>
  void SendMessage(std::string_view name, const A& arg, SendMessageOptions opt = SendMessageOptions::RequireReceiver) {
    dispatch(name, std::type_index(typeid(A)), &arg, opt);
  }
  /// Same, to this object and all its descendants.
  void BroadcastMessage(std::string_view name, SendMessageOptions opt = SendMessageOptions::DontRequireReceiver);

  // --- Scene searches (current world) ---
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  /// Into a vector the caller keeps (cleared first): no allocation once it has grown.
  static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

  uint64_t creationIndex() const { return creationIndex_; }
  bool destroyPending() const { return destroyPending_; }
  bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
  /// Registered in the world's scene; false while a load or a clone is still building it.
  bool inScene() const { return inScene_; }

 private:
  friend class World;
  friend class Transform;
  friend class Behaviour;
  void attach(std::unique_ptr<Component> c, std::type_index type);
  bool dispatch(std::string_view name, std::type_index arg, const void* value, SendMessageOptions opt);
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !template_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) out.push_back(t);
    for (Transform* ch : transform_.children()) ch->gameObject().collectInChildren<T>(out, includeInactive);
  }

  World* world_;
  Transform transform_;
  std::string tag_ = "Untagged";
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool template_ = false;
  bool inScene_ = false;  ///< registered in the world's object list
  bool destroyPending_ = false;
  bool dontDestroyOnLoad_ = false;
  uint64_t creationIndex_ = 0;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

/// The liveness test applied to a component's or object's weak reference.
template <class T>
Ref<T> RefCast(const Ref<Component>& r) {
  return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace engine
