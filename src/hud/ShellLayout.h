#pragma once
// The basic shell's full-screen pages (the demo menu, pause, game over) share one layout: the logo
// at its own size above the middle of the screen and a column of buttons below it.
#include "engine/app/Application.h"
#include "engine/core/Assets.h"
#include "engine/gui/Gui.h"
#include "engine/math/Rect.h"

namespace CorvaneKit::shell {

/// A 300 × 40 button centred across the screen, its top `belowCentre` pixels below the middle.
inline engine::Rect buttonRect(int belowCentre) {
  const int sw = engine::Screen::width(), sh = engine::Screen::height();
  return {static_cast<float>(sw / 2 - 150), static_cast<float>(sh / 2 + belowCentre), 300, 40};
}

/// The logo centred across the screen, its top 150 pixels above the middle.
inline void drawLogo(const engine::Texture& logo) {
  const int sw = engine::Screen::width(), sh = engine::Screen::height();
  const int w = logo.width(), h = logo.height();
  engine::GUI::DrawTexture({static_cast<float>(sw / 2 - w / 2), static_cast<float>(sh / 2 - 150), static_cast<float>(w), static_cast<float>(h)},
                           logo);
}

}  // namespace CorvaneKit::shell
