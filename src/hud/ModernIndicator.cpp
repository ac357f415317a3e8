/*
 * Replaces the base class's GUI pass while relying on its Awake and Update for the view mode, the
 * camera and the flight model. Drawing goes from unrotated crosshair and markers, through a
 * rotated section for the horizon and ladder, back to an unrotated speed label. The order matters
 * because the rotation lives in the shared GUI matrix.
 */
#include "hud/ModernIndicator.h"

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gui/FloatText.h"
#include "engine/gui/Gui.h"
#include "engine/physics/Rigidbody.h"
#include "flight/FlightSystem.h"

namespace CorvaneKit {

void ModernIndicator::Reflect(engine::Fields<ModernIndicator>& f) {
  f.Inherit<Indicator>();
  f.Field("HlineTexture", &ModernIndicator::HlineTexture);
  f.Field("HlineStepTexture", &ModernIndicator::HlineStepTexture);
}

void ModernIndicator::OnGUI() {
  if (!Show) return;
  // Full opacity on purpose of this display: the inherited Alpha plays no part here.
  engine::GUI::setColor({0, 1, 0, 1});
  if (Mode != NavMode::Cockpit) return;
  // The cockpit crosshair takes the third-person offset here, as the display always has.
  if (Crosshair_in) drawCentred(Crosshair_in, CrosshairOffset);
  // Has to precede the rotation; under a rolled matrix the markers would swing away from the
  // targets they sit on.
  DrawNavEnemy();

  const int sw = engine::Screen::width(), sh = engine::Screen::height();
  const float cx = static_cast<float>(sw / 2), cy = static_cast<float>(sh / 2);
  const engine::Matrix4x4 saved = engine::GUI::matrix();
  engine::GUIUtility::RotateAroundPivot(transform().eulerAngles().z, {cx, cy});
  if (HlineTexture) drawCentred(HlineTexture, {0, 0});
  if (HlineStepTexture) {
    const int tw = HlineStepTexture.width();
    const float height = transform().position().y;
    // The window is 400 pixels tall and centred on the pivot, so it rolls in place. Five repeats
    // make each 80 pixels tall, and 0.01 per unit of height means a climb of 100 units shifts the
    // ladder by one repeat: at height 250 the offset is 2.5.
    engine::GUI::DrawTextureWithTexCoords({static_cast<float>(sw / 2 - tw / 2), cy - 200, static_cast<float>(tw), 400},
                                          HlineStepTexture, {1, height * 0.01f, 1, 5});
  }
  // Put back before the label, which would otherwise roll with the aircraft.
  engine::GUI::setMatrix(saved);

  engine::GUI::skin().label.alignment = engine::TextAnchor::UpperLeft;
  // Without a flight model and its body there is no speed to show: the readout is skipped.
  if (!flight) return;
  // The length of the whole velocity vector, so climbing, diving and sideslip count as much as
  // forward motion.
  if (auto* body = flight->GetComponent<engine::Rigidbody>())
    engine::GUI::Label({cx - 170, cy - 150, 400, 30}, engine::FloatText(body->velocity().magnitude()));
}

CORVANE_COMPONENT(ModernIndicator)

}  // namespace CorvaneKit
