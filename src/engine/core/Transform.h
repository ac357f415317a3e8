#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }
  std::weak_ptr<const void> lifeToken() const;

  // World space.
  Vector3 position() const;
  void setPosition(Vector3 p);
  Quaternion rotation() const;
  void setRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;

  // Parent space.
  Vector3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vector3 p) { localPosition_ = p; }
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(Quaternion q) { localRotation_ = q.normalized(); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vector3 e) { localRotation_ = Quaternion::Euler(e); }
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(Vector3 s) { localScale_ = s; }
  void setPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 right() const { return rotation() * Vector3::right(); }

  /// Turns +Z toward a world point, +Y toward the up hint.
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }
  /// Rotates by Euler angles, in the object's own frame by default.
  void Rotate(Vector3 euler, Space space = Space::Self);
  void Rotate(float x, float y, float z, Space space = Space::Self) { Rotate({x, y, z}, space); }
  void Rotate(Vector3 axis, float angle, Space space);
  void Translate(Vector3 d, Space space = Space::Self);

  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const;
  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Re-parents; keeps the world pose when asked (the default), otherwise the local pose.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  /// Child by name, or by a path of names separated by '/'; nullptr when absent.
  Transform* Find(std::string_view path) const;
  Transform* root();
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;

 private:
  friend class GameObject;
  friend class World;
  void detachFromParent();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
};

}  // namespace engine
