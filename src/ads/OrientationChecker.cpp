#include "ads/OrientationChecker.h"

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

void OrientationChecker::OnEnable() { Apply(true); }
void OrientationChecker::OnDisable() { Apply(false); }

void OrientationChecker::Apply(bool active) {
  // Read afresh for each test: the variant follows the orientation at this moment.
  if (engine::Screen::orientation() == engine::ScreenState::Orientation::Portrait)
    transform().GetChild(0)->gameObject().SetActive(active);
  if (engine::Screen::orientation() == engine::ScreenState::Orientation::Landscape)
    transform().GetChild(1)->gameObject().SetActive(active);
}

CORVANE_COMPONENT(OrientationChecker)
