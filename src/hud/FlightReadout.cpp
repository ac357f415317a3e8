/*
 * Draws speed and height on either side of the crosshair, with the current weapon and its lock
 * state below. The aircraft is looked up once at the start, and the texts are built anew from it
 * on each GUI pass. The text builders check for a missing aircraft or weapon themselves, so they
 * can also be called apart from the drawing.
 */
#include "hud/FlightReadout.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/gui/Gui.h"
#include "flight/FlightSystem.h"
#include "hud/FightHudStyle.h"
#include "hud/GroundBelow.h"
#include "hud/WeaponTitle.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

namespace CorvaneKit {

void FlightReadout::Reflect(engine::Fields<FlightReadout>& f) {
  f.Field("Show", &FlightReadout::Show);
  f.Field("SpeedFactor", &FlightReadout::SpeedFactor);
  f.Field("SpeedUnit", &FlightReadout::SpeedUnit);
  f.Field("Spread", &FlightReadout::Spread);
  f.Field("Raise", &FlightReadout::Raise);
  f.Field("FontSize", &FlightReadout::FontSize);
  f.Field("Colour", &FlightReadout::Colour);
}

void FlightReadout::Start() {
  // If no FlightSystem is found, flight stays empty and OnGUI draws nothing.
  flight = gameObject().GetComponentInParent<FlightSystem>();  // on the aircraft or a child of it
}

// Height above the ground where there is terrain below, and plain world height elsewhere.
float FlightReadout::height() {
  const engine::Vector3 p = transform().position();
  const engine::Terrain* terrain = fighthud::groundBelow(ground);
  if (!terrain) return p.y;
  const engine::Terrain& g = *terrain;
  const engine::Vector3 corner = g.transform().position();
  // The terrain spans from its corner to corner plus size, and a height is sampled only inside
  // that square. At y 500 over a corner at 20 with a sample of 130, the result is 350.
  const bool over = p.x >= corner.x && p.x <= corner.x + g.size.x && p.z >= corner.z && p.z <= corner.z + g.size.z;
  return over ? p.y - (corner.y + g.SampleHeight(p)) : p.y;
}

std::string FlightReadout::speedText() const {
  const float v = flight ? flight->VelocitySpeed : 0.0f;
  // Rounds to the nearest whole number: a speed of 50.4 with a factor of 2 reads 101.
  return std::to_string(static_cast<int>(std::lround(v * SpeedFactor))) + " " + SpeedUnit;
}

std::string FlightReadout::heightText() {
  return "ALT " + std::to_string(static_cast<int>(std::lround(height()))) + " M";
}

std::string FlightReadout::weaponText() const {
  const TolmWeaponSystem::WeaponLauncher* l =
      flight && flight->WeaponControl ? flight->WeaponControl->GetCurrentWeapon() : nullptr;
  if (!l) return "";
  const std::string ammo = AmmoText(*l);
  // An empty ammo text leaves the title alone, without trailing spaces.
  return ammo.empty() ? WeaponTitle(*l) : WeaponTitle(*l) + "  " + ammo;
}

// Gives the lock state as text, or an empty string for no weapon or one without a seeker, in which
// case OnGUI leaves the line out.
std::string FlightReadout::lockText() {
  TolmWeaponSystem::WeaponLauncher* l = flight && flight->WeaponControl ? flight->WeaponControl->GetCurrentWeapon() : nullptr;
  if (!l || !l->Seeker) return "";
  // A held lock is answered first, which spares the search through the tagged objects.
  if (l->lockedTarget()) return "LOCKED";
  // A target inside the launcher's cone and range: the lock timer is running on it.
  const engine::Vector3 pos = l->transform().position(), fwd = l->transform().forward();
  for (const std::string& tag : l->TargetTag) {
    engine::GameObject::FindGameObjectsWithTag(tag, found_);
    for (engine::GameObject* g : found_) {
      if (!g || g->destroyPending()) continue;
      const engine::Vector3 to = g->transform().position() - pos;
      // The dot product of two unit vectors is the cosine of the angle between them, so a larger
      // AimDirection means a narrower cone: 0.8 admits about 37 degrees off the nose.
      if (engine::Vector3::Dot(to.normalized(), fwd) >= l->AimDirection && to.magnitude() < l->DistanceLock) return "LOCKING";
    }
  }
  return "NO LOCK";
}

void FlightReadout::OnGUI() {
  if (!Show || !flight) return;
  const float u = fighthud::unit();
  const float cx = static_cast<float>(engine::Screen::width()) * 0.5f, cy = static_cast<float>(engine::Screen::height()) * 0.5f;
  const float w = 180 * u, h = 30 * u;
  // A little above the crosshair's line, clear of the help block's hint line on the left.
  const float y = cy - Raise * u - h * 0.5f;
  // The box ends Spread units left of the centre and its text is aligned right, so the gap to the
  // crosshair stays the same however many digits the speed has. The height label mirrors this.
  engine::GUI::Label({cx - Spread * u - w, y, w, h}, speedText(),
                     fighthud::textStyle(FontSize, Colour, engine::TextAnchor::MiddleRight));
  engine::GUI::Label({cx + Spread * u, y, w, h}, heightText(),
                     fighthud::textStyle(FontSize, Colour, engine::TextAnchor::MiddleLeft));
  const float below = 150 * u;
  engine::GUI::Label({cx - 200 * u, cy + below, 400 * u, h}, weaponText(), fighthud::textStyle(FontSize, Colour));
  const std::string lock = lockText();
  if (!lock.empty()) {
    // The colour depends on the exact word lockText returns, so the two must change together.
    const engine::Color c = lock == "LOCKED" ? engine::Color{1, 0.3f, 0.25f, 1} : Colour;
    // Placed one line height under the weapon text.
    engine::GUI::Label({cx - 200 * u, cy + below + h, 400 * u, h}, lock, fighthud::textStyle(FontSize * 0.9f, c));
  }
}

CORVANE_COMPONENT(FlightReadout)

}  // namespace CorvaneKit
