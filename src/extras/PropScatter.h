#pragma once
// Scenery props scattered at load: `Count` objects of the listed meshes (each with its colour)
// placed at random in a ring about this object, turned and scaled at random, as its children.
// The same seed places them the same way in every run.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {
template <class T>
class Fields;
}

namespace extras {

class PropScatter : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<PropScatter>& f);

  std::vector<std::string> Meshes{"tree", "rock", "crate"};
  std::vector<engine::Color> Colors;  ///< one per mesh; missing ones draw white
  int Count = 300;
  float InnerRadius = 20;   ///< metres from this object: keeps the middle clear
  float OuterRadius = 400;
  float MinScale = 0.8f, MaxScale = 1.6f;
  int Seed = 7;

  void Awake() override;
};

}  // namespace extras
