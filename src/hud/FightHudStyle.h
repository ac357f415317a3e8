#pragma once
// Shared sizes and styles of the fight readouts (hit marks, enemy arrows, warnings, popups): the
// elements scale with the screen's height from a 720-pixel layout, so they keep their proportions
// on any screen, and their text stays readable: never under 20 logical pixels, which is 10 points
// on the smallest phone (0.54 points a logical pixel).
#include <algorithm>
#include <string>

#include "engine/app/Application.h"
#include "engine/gui/Gui.h"

namespace CorvaneKit::fighthud {

inline constexpr int kMinTextPx = 20;

/// Pixels per unit of the 720-pixel-high layout.
inline float unit() { return static_cast<float>(std::max(1, engine::Screen::height())) / 720.0f; }

/// A label style: size in layout units, centred text by default.
inline engine::GUIStyle textStyle(float size, engine::Color colour, engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
  engine::GUIStyle s;
  s.fontSize = std::max(kMinTextPx, static_cast<int>(size * unit() + 0.5f));
  s.alignment = anchor;
  s.fontStyle = engine::FontStyle::Bold;
  s.textColor = colour;
  return s;
}

/// On for the first part of each period: a warning that blinks without ever vanishing for long.
inline bool blinkOn(float time, float period = 0.6f) {
  const float phase = time / period;
  return phase - static_cast<float>(static_cast<long long>(phase)) < 0.7f;
}

}  // namespace CorvaneKit::fighthud
