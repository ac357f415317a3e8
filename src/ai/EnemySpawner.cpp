#include "ai/EnemySpawner.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace CorvaneKit {

void EnemySpawner::Reflect(engine::Fields<EnemySpawner>& f) {
  f.Field("Enabled", &EnemySpawner::Enabled);
  f.Field("Objectman", &EnemySpawner::Objectman);
  f.Field("timeSpawn", &EnemySpawner::timeSpawn);
  f.Field("enemyCount", &EnemySpawner::enemyCount);
  f.Field("radius", &EnemySpawner::radius);
  f.Field("Tag", &EnemySpawner::Tag);
}

void EnemySpawner::Start() {
  indexSpawn = engine::Random::Range(0, static_cast<int>(Objectman.size()));
  timetemp = engine::Time::time();
}

void EnemySpawner::Update() {
  if (!Enabled) return;
  // Counted by tag only: hand-placed enemies and other spawners' clones count as well.
  engine::GameObject::FindGameObjectsWithTag(Tag, found_);
  if (static_cast<int>(found_.size()) >= enemyCount) return;
  float now = engine::Time::time();
  if (!(now > timetemp + timeSpawn)) return;
  if (Objectman.empty()) return;
  timetemp = now;
  int x = engine::Random::Range(-radius, radius);
  int z = engine::Random::Range(-radius, radius);
  engine::Vector3 pos = transform().position() + engine::Vector3(static_cast<float>(x), 0, static_cast<float>(z));
  // A dead template slot is a broken precondition: the dereference stops this hook with a log line.
  engine::GameObject& templ = *Objectman[static_cast<size_t>(indexSpawn)];
  engine::GameObject* clone = engine::Instantiate(templ, pos, engine::Quaternion::identity());
  if (clone) clone->setTag(Tag);
  indexSpawn = engine::Random::Range(0, static_cast<int>(Objectman.size()));
}

CORVANE_COMPONENT(EnemySpawner)

}  // namespace CorvaneKit
