#pragma once
// Keeps the level stocked: while fewer objects carry Tag than enemyCount, clones one of the
// templates near itself, at most once per timeSpawn seconds.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"

namespace CorvaneKit {

class EnemySpawner : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<EnemySpawner>& f);

  bool Enabled = true;
  std::vector<engine::Ref<engine::GameObject>> Objectman;  ///< enemy templates, one drawn per spawn
  float timeSpawn = 3;   ///< seconds between two spawns at least
  int enemyCount = 10;   ///< spawn only while fewer active objects carry Tag
  int radius = 10;       ///< half-width of the square of whole-unit offsets around the spawner
  std::string Tag = "Enemy";

  void Start() override;
  void Update() override;

 private:
  float timetemp = 0;  ///< game time of the last spawn, or of the start
  int indexSpawn = 0;
  std::vector<engine::GameObject*> found_;  ///< the tag count's list, kept between frames
};

}  // namespace CorvaneKit
