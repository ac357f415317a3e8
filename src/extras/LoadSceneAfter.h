#pragma once
// A splash scene's timer: loads the next scene (by name or build index) a given time after the
// scene started, in game time.
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

namespace extras {

class LoadSceneAfter : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<LoadSceneAfter>& f);

  std::string Scene = "level";  ///< a scene name or build index
  float Delay = 3;              ///< seconds of game time after the scene starts

  void Start() override;
  /// Loads the scene now (also reachable by name: a "Skip" button on the splash).
  void Load();
};

}  // namespace extras
