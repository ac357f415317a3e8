#pragma once
// A polyline in world space, drawn with a width and colour that run from start to end.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

template <class T>
class Fields;

class LineRenderer : public Component {
 public:
  static void Reflect(Fields<LineRenderer>& f);
  bool enabled = true;
  std::vector<Vector3> positions{Vector3{}, Vector3{}};  ///< world space
  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor = Color::white(), endColor = Color::white();
  void SetPosition(int index, Vector3 p);
  Vector3 GetPosition(int index) const;
  int positionCount() const { return static_cast<int>(positions.size()); }
  void setPositionCount(int n) { positions.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
  void setEnabled(bool e) { enabled = e; }
  bool isEnabledFlag() const override { return enabled; }
};

}  // namespace engine
