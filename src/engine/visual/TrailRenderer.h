#pragma once
// A ribbon left behind a moving object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

template <class T>
class Fields;

/// A ribbon behind a moving object. Points older than `time` fade out; a negative time empties it.
class TrailRenderer : public Component {
 public:
  static void Reflect(Fields<TrailRenderer>& f);
  bool enabled = true;
  float time = 1.0f;
  float startWidth = 0.3f, endWidth = 0.0f;
  Color startColor = Color::white(), endColor{1, 1, 1, 0};
  struct Point {
    Vector3 position;
    double born;
  };
  std::vector<Point> points;  ///< kept by the window layer; headless records nothing
  void Clear() { points.clear(); }
  void setEnabled(bool e) { enabled = e; }
  bool isEnabledFlag() const override { return enabled; }
};

}  // namespace engine
