#pragma once
// The edge of the combat area, on the player's aircraft (or a child object of it). Past WarnRadius from the battle centre
// (measured flat, height left out) or within WarnEdge of the ground's edge, a blinking "RETURN TO
// THE COMBAT AREA" shows. Past TurnBackRadius, or within TurnBackEdge of the ground's edge, the
// flight model's autopilot takes over and steers back toward the centre, until the aircraft is
// back inside TurnBackRadius heading inward; then the player's control resumes where the
// autopilot left the attitude. Without a battle centre the ground's centre is the centre; with
// neither, nothing happens.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/terrain/Terrain.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

namespace CorvaneKit {

class FlightSystem;
class PlayerController;

class BoundaryWarning : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<BoundaryWarning>& f);

  float WarnRadius = 2600;      ///< world units from the battle centre
  float TurnBackRadius = 3000;
  float WarnEdge = 900;         ///< world units from the ground's edge
  float TurnBackEdge = 600;
  float ReturnHeight = 250;     ///< the autopilot climbs while lower than this above the ground or the centre
  float TurnInput = 1.5f;       ///< the stick deflection the autopilot turns with (a player's full drag)
  float FontSize = 30;          ///< layout units
  engine::Color Colour{1, 0.75f, 0.2f, 1};

  void Start() override;
  void Update() override;
  void OnGUI() override;

  bool warning() const { return warning_; }
  bool turningBack() const { return turning_; }
  /// Flat distance from the centre (0 without one).
  float distance() const;

 private:
  /// How far inside the ground's edge the aircraft is (a large number without ground).
  float edgeRoom() const;
  void steerBack(engine::Vector3 toCentre, engine::Vector3 heading);
  void release();
  float groundHeight();
  engine::Ref<PlayerController> heldPlayer_;  ///< the control the autopilot switched off
  engine::Ref<FlightSystem> flight;
  engine::Ref<engine::GameObject> centre_;
  engine::Ref<engine::Terrain> ground_;
  bool haveCentre_ = false;
  engine::Vector3 centre() const;
  bool warning_ = false;
  bool turning_ = false;
};

}  // namespace CorvaneKit
