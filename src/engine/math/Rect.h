#pragma once
#include "engine/math/Vector2.h"

namespace engine {

/// Axis-aligned rectangle: corner (x, y), size (width, height). Whether y grows up or down is the
/// user's coordinate system (touch space is y-up from the bottom-left, GUI space y-down).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  /// Inclusive at the min edges, exclusive at the max edges.
  constexpr bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
