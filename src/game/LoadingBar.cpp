/*
 * Turns the game time elapsed since the object was enabled into a fraction each frame, for the
 * slider and the percentage text.
 */
#include "game/LoadingBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"

void LoadingBar::Reflect(engine::Fields<LoadingBar>& f) {
  f.Field("Duration", &LoadingBar::Duration);
  f.Field("Label", &LoadingBar::Label);
}

void LoadingBar::OnEnable() {
  shownAt = engine::Time::timeAsDouble();
  // Runs at once so a reshown bar doesn't keep its old fill.
  Update();
}

void LoadingBar::Update() {
  const double elapsed = engine::Time::timeAsDouble() - shownAt;
  // With Duration 10, 2.5 s gives 0.25, shown as 25%.
  const float f = Duration > 0 ? static_cast<float>(std::clamp(elapsed / Duration, 0.0, 1.0)) : 1.0f;
  if (auto* bar = GetComponent<engine::UISlider>()) bar->setValue(f);
  if (Label) Label->text = "Loading... " + std::to_string(static_cast<int>(std::floor(f * 100))) + "%";
}

CORVANE_COMPONENT(LoadingBar)
