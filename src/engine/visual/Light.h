#pragma once
// A light the renderer reads: directional, point or spot.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

template <class T>
class Fields;

class Light : public Component {
 public:
  static void Reflect(Fields<Light>& f);
  enum class Type { Directional, Point, Spot };
  bool enabled = true;
  Type type = Type::Point;
  float intensity = 1.0f;  ///< negative values light nothing
  float range = 10.0f;
  Color color = Color::white();
  void setEnabled(bool e) { enabled = e; }
  bool isEnabledFlag() const override { return enabled; }
};

}  // namespace engine
