#pragma once
#include <string>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
struct ComponentType;

/// Something attached to a scene object. Engine components (bodies, colliders, cameras…) and
/// game behaviours both derive from it.
class Component : public Object {
 public:
  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;
  /// Registered type info (fields, handlers), or nullptr for an unregistered class.
  const ComponentType* type() const { return type_; }
  std::string typeName() const;

  template <class T>
  T* GetComponent() const;

  /// Engine-side activation: called when the component enters or leaves the live scene (object
  /// active in hierarchy and, for components with an enabled flag, enabled). Bodies and colliders
  /// join and leave the physics world here. Templates never get these calls.
  virtual void onEngineEnable() {}
  virtual void onEngineDisable() {}
  /// Called right before the component is freed (only for components of live scene objects).
  virtual void onEngineDestroy() {}
  /// Whether the component's own enabled flag is set; components without one are always enabled.
  virtual bool isEnabledFlag() const { return true; }

  bool destroyPending() const { return destroyPending_; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool destroyPending_ = false;
  bool engineEnabled_ = false;
};

}  // namespace engine
