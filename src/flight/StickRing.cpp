/*
 * Once per GUI pass the code reads the touch stick of the PlayerController found in Start and
 * paints two textures from it. It keeps no touch state of its own, so a missing controller, a
 * released stick or another steering mode simply draws nothing.
 */
#include "flight/StickRing.h"

#include "engine/app/Application.h"
#include "engine/core/Registry.h"
#include "engine/gui/Gui.h"
#include "flight/PlayerController.h"

namespace CorvaneKit {

void StickRing::Reflect(engine::Fields<StickRing>& f) {
  f.Field("Ring", &StickRing::Ring);
  f.Field("Knob", &StickRing::Knob);
  f.Field("Alpha", &StickRing::Alpha);
}

void StickRing::Start() { control = GetComponent<PlayerController>(); }

void StickRing::OnGUI() {
  if (!control || !control->Active || !control->StickSteering || control->Acceleration) return;
  const auto& stick = control->stick();
  if (!stick || !stick->held()) return;
  const float h = static_cast<float>(engine::Screen::height());
  const float r = stick->radius();
  // Touch coordinates are y up; the GUI pass draws y down.
  const engine::Vector2 c{stick->centre().x, h - stick->centre().y};
  engine::Vector2 k{stick->position().x, h - stick->position().y};
  const engine::Vector2 off = k - c;
  // Only the picture is clamped: the stick keeps the finger's real position. With r = 50 and the
  // finger 80 pixels out, the knob is drawn 50 out in the same direction.
  if (off.magnitude() > r) k = c + off.normalized() * r;
  engine::GUI::setColor({1, 1, 1, Alpha});
  // The ring's picture has its circle at 60 of its 64-pixel half size.
  const float ring = r * 64.0f / 60.0f;
  if (Ring) engine::GUI::DrawTexture({c.x - ring, c.y - ring, 2 * ring, 2 * ring}, Ring);
  const float knob = r * 0.45f;
  if (Knob) engine::GUI::DrawTexture({k.x - knob, k.y - knob, 2 * knob, 2 * knob}, Knob);
}

CORVANE_COMPONENT(StickRing)

}  // namespace CorvaneKit
