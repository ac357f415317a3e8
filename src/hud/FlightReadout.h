#pragma once
// Flight readouts on the player's aircraft (or a child object of it), drawn at every GUI pass beside the crosshair as a
// fighter's head-up display has them: speed on the left, height above the ground on the right,
// and under the crosshair the selected weapon with its ammunition or reload and, for a seeker,
// its lock state (searching, a target in the cone, locked).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/terrain/Terrain.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

namespace CorvaneKit {

class FlightSystem;

class FlightReadout : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<FlightReadout>& f);

  bool Show = true;
  float SpeedFactor = 3.6f;          ///< world units per second to the shown unit (km/h)
  std::string SpeedUnit = "KM/H";
  float Spread = 200;                ///< layout units from the centre to each side readout
  float Raise = 60;                  ///< layout units the side readouts sit above the centre
  float FontSize = 20;               ///< layout units
  engine::Color Colour{0.55f, 1, 0.6f, 0.95f};

  void Start() override;
  void OnGUI() override;

  // What the readouts say this pass (tests, tools).
  std::string speedText() const;
  std::string heightText();
  std::string weaponText() const;
  std::string lockText();
  /// Height above the ground below (or above zero where no terrain lies below).
  float height();

 private:
  engine::Ref<FlightSystem> flight;
  engine::Ref<engine::Terrain> ground;
  std::vector<engine::GameObject*> found_;  ///< tag search results, kept so searching allocates nothing
};

}  // namespace CorvaneKit
