#pragma once
// A camera: what the window renders from, and the projections behaviours use for screen work.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"

namespace engine {

template <class T>
class Fields;

class Camera : public Component {
 public:
  static void Reflect(Fields<Camera>& f);
  bool enabled = true;
  float fieldOfView = 60.0f;  ///< vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 5000.0f;
  Color backgroundColor{0.45f, 0.62f, 0.85f, 1};
  int depth = 0;  ///< higher draws later (on top)

  void setEnabled(bool e);
  /// Cameras on active objects are listed (enabled or not; the lookups read `enabled` when they
  /// run, so a direct write to it counts too), so main() and allCameras() need not scan every
  /// scene object.
  void onEngineEnable() override;
  void onEngineDisable() override;

  /// Screen pixels (origin bottom-left) and z = distance along the view axis (negative behind).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  /// The ray from the camera through a screen point (pixels, origin bottom-left).
  Ray ScreenPointToRay(Vector3 screen) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  Matrix4x4 projectionMatrix() const;
  Matrix4x4 worldToCameraMatrix() const;

  /// The enabled camera tagged "MainCamera" (first in creation order), else nullptr.
  static Camera* main();
  /// The camera being rendered now, set by the window layer while it draws; nullptr at every other
  /// moment (frame ticks, physics ticks, the GUI pass) and always headless.
  static Camera* current();
  static void setCurrent(Camera* c);
  /// Every enabled camera on an active object, in creation order.
  static std::vector<Camera*> allCameras();
};

}  // namespace engine
