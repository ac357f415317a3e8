/*
 * Keeps a pose relative to the parent and works out world values on demand by walking up the
 * parent chain, so nothing is cached and a moved ancestor shows at once in its descendants. World
 * setters convert through the parent and store the local value. SetParent() and detachFromParent()
 * keep parent_ and the parent's children_ in step; SetParent() then asks the World to recompute
 * which objects are active. The links are plain pointers, so an object must be unlinked before it
 * is freed.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

std::weak_ptr<const void> Transform::lifeToken() const { return owner_->lifeToken(); }

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quaternion q) {
  q = q.normalized();
  // World rotation is parent * local, so the parent's inverse goes on the left: under a parent
  // turned 90° about Y, a request for 120° stores 30°.
  localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
}

void Transform::setPositionAndRotation(Vector3 p, Quaternion q) {
  setPosition(p);
  setRotation(q);
}

// Multiplies per axis and ignores rotations, so the result is approximate when a turned child sits
// under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
  return s;
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 d = worldPoint - position();
  if (d.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::Rotate(Vector3 euler, Space space) {
  Quaternion q = Quaternion::Euler(euler);
  // Multiplying on the right turns about the object's own axes, on the left about the world's;
  // normalising keeps rounding from building up over repeated turns.
  if (space == Space::Self)
    localRotation_ = (localRotation_ * q).normalized();
  else
    setRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space space) {
  if (space == Space::Self)
    localRotation_ = (localRotation_ * Quaternion::AngleAxis(angle, axis)).normalized();
  else
    setRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::Translate(Vector3 d, Space space) {
  setPosition(position() + (space == Space::Self ? TransformDirection(d) : d));
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  Vector3 r = localRotation_ * Vector3::Scale(p, localScale_) + localPosition_;
  return parent_ ? parent_->TransformPoint(r) : r;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vector3 r = Quaternion::Inverse(localRotation_) * (local - localPosition_);
  // An axis scaled to 0 cannot be undone; its coordinate becomes 0, not infinity.
  auto inv = [](float s) { return s != 0.0f ? 1.0f / s : 0.0f; };
  return {r.x * inv(localScale_.x), r.y * inv(localScale_.y), r.z * inv(localScale_.z)};
}

Vector3 Transform::TransformVector(Vector3 v) const {
  Vector3 r = localRotation_ * Vector3::Scale(v, localScale_);
  return parent_ ? parent_->TransformVector(r) : r;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

void Transform::detachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (Transform* t = newParent; t; t = t->parent_)
    if (t == this) return;  // would make a cycle
  // The world pose must be read while the old parent is still attached.
  Vector3 p = position();
  Quaternion q = rotation();
  Vector3 s = lossyScale();
  detachFromParent();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  if (worldPositionStays) {
    setPosition(p);
    setRotation(q);
    Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
    // World scale 6 under a parent of 2 stores 3; a parent scale of 0 keeps 6.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = {div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)};
  }
  if (!owner_->isTemplate()) owner_->world().refreshActive(*owner_);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  // Takes the first match at each level and does not go back: with two children named A, "A/B"
  // looks in the first one. An empty path gives this transform.
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (head.empty() || head == ".") continue;
    const Transform* next = nullptr;
    for (Transform* ch : cur->children_)
      if (ch->owner_->name == head && !ch->owner_->destroyPending()) {
        next = ch;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

}  // namespace engine
