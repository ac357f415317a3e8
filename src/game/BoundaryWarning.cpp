/*
 * Each Update measures how far the aircraft has strayed and reduces that to two flags, warning_
 * and turning_, which OnGUI merely reads. While turning_ is set, steerBack drives the flight model
 * every frame and keeps the player's controller switched off. Each way out of a turn in Update
 * goes through release, which hands that controller back.
 */
#include "game/BoundaryWarning.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ai/BattleCenter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "flight/FlightSystem.h"
#include "flight/PlayerController.h"
#include "hud/FightHudStyle.h"
#include "hud/GroundBelow.h"

namespace CorvaneKit {

using engine::Vector3;

void BoundaryWarning::Reflect(engine::Fields<BoundaryWarning>& f) {
  f.Field("WarnRadius", &BoundaryWarning::WarnRadius);
  f.Field("TurnBackRadius", &BoundaryWarning::TurnBackRadius);
  f.Field("WarnEdge", &BoundaryWarning::WarnEdge);
  f.Field("TurnBackEdge", &BoundaryWarning::TurnBackEdge);
  f.Field("ReturnHeight", &BoundaryWarning::ReturnHeight);
  f.Field("TurnInput", &BoundaryWarning::TurnInput);
  f.Field("FontSize", &BoundaryWarning::FontSize);
  f.Field("Colour", &BoundaryWarning::Colour);
}

void BoundaryWarning::Start() {
  flight = gameObject().GetComponentInParent<FlightSystem>();  // on the aircraft or a child of it
  if (BattleCenter* b = engine::FindObjectOfType<BattleCenter>()) centre_ = &b->gameObject();
}

Vector3 BoundaryWarning::centre() const {
  if (centre_) return centre_->transform().position();
  // A terrain's position is its low corner, so half the size is added: a corner at x = -5000 with
  // a size of 10000 gives 0.
  if (ground_) {  // no battle centre: the middle of the ground
    const Vector3 corner = ground_->transform().position();
    return {corner.x + ground_->size.x * 0.5f, corner.y, corner.z + ground_->size.z * 0.5f};
  }
  return {};
}

float BoundaryWarning::distance() const {
  // The flag is set in Update, so the distance also reads 0 before the first one.
  if (!haveCentre_) return 0;
  const Vector3 d = transform().position() - centre();
  return std::sqrt(d.x * d.x + d.z * d.z);
}

float BoundaryWarning::edgeRoom() const {
  // The largest float keeps both edge tests in Update from firing when there is no ground.
  if (!ground_) return std::numeric_limits<float>::max();
  const Vector3 p = transform().position(), lo = ground_->transform().position();
  const Vector3 hi{lo.x + ground_->size.x, 0, lo.z + ground_->size.z};
  // The nearest of the four edges counts, and the result turns negative beyond one, which still
  // reads as too close.
  return std::min({p.x - lo.x, hi.x - p.x, p.z - lo.z, hi.z - p.z});
}

void BoundaryWarning::Update() {
  fighthud::groundBelow(ground_);
  haveCentre_ = centre_ || ground_;
  // An aircraft shot down in the middle of a turn ends up here too, so the controller must be
  // given back before returning.
  if (!haveCentre_ || !flight || flight->HP <= 0) {
    warning_ = false;
    if (turning_) release();
    return;
  }
  const float d = distance(), room = edgeRoom();
  const Vector3 c = centre(), p = transform().position();
  const Vector3 flat = Vector3{c.x - p.x, 0, c.z - p.z}.normalized();
  const Vector3 f = transform().forward();
  const Vector3 heading = Vector3{f.x, 0, f.z}.normalized();
  // A dot product of 0.9 means the heading is within about 26 degrees of the centre's direction.
  const bool inward = Vector3::Dot(flat, heading) > 0.9f;
  // Starting and ending use the same limits, so the inward test is what stops the autopilot from
  // letting go right at the line. With the default radius it takes over at 3100 units; at 2990 and
  // 45 degrees off it keeps turning, at 20 degrees off it lets go, provided the ground's edge is
  // far enough.
  if (!turning_ && (d > TurnBackRadius || room < TurnBackEdge)) {
    turning_ = true;
  } else if (turning_ && inward && d < TurnBackRadius && room > TurnBackEdge) {
    release();
  }
  if (turning_) steerBack(flat, heading);
  warning_ = turning_ || d > WarnRadius || room < WarnEdge;
}

void BoundaryWarning::steerBack(Vector3 toCentre, Vector3 heading) {
  // The autopilot flies as a player would, through the flight model's controls, so its attitude
  // is the player's again the moment it lets go; the player's own input waits meanwhile.
  if (PlayerController* pc = gameObject().GetComponentInParent<PlayerController>(); pc && pc->Active) {
    // Only a controller found active is switched off and remembered. One that was already off
    // stays out of heldPlayer_, so release will not turn it on. The test runs every frame, so a
    // controller switched on during the turn is caught again.
    pc->Active = false;
    heldPlayer_ = pc;
  }
  FlightSystem& fl = *flight;
  const float dt = engine::Time::deltaTime();
  // Which way round: the sign of the turn from the heading to the centre (left-handed, +y up).
  const float side = heading.z * toCentre.x - heading.x * toCentre.z;
  const float dot = Vector3::Dot(heading, toCentre);
  // Full turn until about 2.6 degrees off, then in proportion to the sine of the angle: 1 degree
  // gives 0.0175 * 50 = 0.87. Full turn all the way would flip from side to side around the centre
  // line. With the centre exactly behind, side is 0 and the positive turn is taken.
  const float turn = dot < 0.999f ? (side >= 0 ? 1.0f : -1.0f) : side * 50.0f;
  // Nose up while lower than ReturnHeight above the ground or the centre.
  const float above = transform().position().y - std::max(groundHeight(), centre().y);
  // The higher of ground and centre is the base: at height 300 over ground at 120 with the centre
  // at 80, above is 180, under the default 250, so it climbs.
  const float climb = above < ReturnHeight ? -1.0f : 0.0f;
  fl.SimpleControl = true;
  fl.FixedX = climb == 0;
  fl.FixedY = false;
  fl.FixedZ = true;
  fl.AxisControl({turn * TurnInput, climb * TurnInput});
  fl.yaw = fl.yaw + turn * TurnInput * 0.3f * dt * fl.SpeedYaw;
  fl.SpeedUp(1);
}

void BoundaryWarning::release() {
  turning_ = false;
  // The reference is empty when no controller was taken, and then nothing is switched on.
  if (heldPlayer_) heldPlayer_->Active = true;
  heldPlayer_ = nullptr;
}

float BoundaryWarning::groundHeight() {
  engine::Terrain* g = fighthud::groundBelow(ground_);
  // The lowest float loses the std::max in steerBack, which leaves the centre's height as the
  // base.
  if (!g) return -std::numeric_limits<float>::max();
  return g->transform().position().y + g->SampleHeight(transform().position());
}

void BoundaryWarning::OnGUI() {
  if (!warning_) return;
  const float u = fighthud::unit();
  const float w = 640 * u, h = 40 * u;
  // Below the kill popup's place, so both read when they meet.
  const float x = static_cast<float>(engine::Screen::width()) * 0.5f - w * 0.5f, y = 196 * u;
  if (fighthud::blinkOn(engine::Time::time()))
    engine::GUI::Label({x, y, w, h}, "RETURN TO THE COMBAT AREA", fighthud::textStyle(FontSize, Colour));
  // Drawn outside the blink test, so this line stays steady under the blinking one.
  if (turning_)
    engine::GUI::Label({x, y + h, w, h * 0.7f}, "AUTOPILOT TURNING BACK", fighthud::textStyle(FontSize * 0.65f, Colour));
}

CORVANE_COMPONENT(BoundaryWarning)

}  // namespace CorvaneKit
