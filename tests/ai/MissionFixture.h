/*
 * Keeps mission state in public fields, so a test can preset the kill count and level index from
 * scene data and read back what the code under test wrote. Awake registers the component as the
 * mission status; calls through that interface then land in the fields with no game logic of their
 * own.
 */
#pragma once
// A stand-in mission status for tests: counts kills and keeps the counter text.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "weapons/GameSeams.h"

namespace ai_test {

class MissionFixture : public engine::Behaviour, public TolmWeaponSystem::MissionStatus {
 public:
  static void Reflect(engine::Fields<MissionFixture>& f) {
    f.Field("Enemieskilled", &MissionFixture::kills);
    f.Field("levelselected", &MissionFixture::level);
  }
  void Awake() override { TolmWeaponSystem::MissionStatus::Register(*this, *this); }

  void SetPlayerHealth(float fraction) override { health = fraction; }
  int PlayerInitailHealth() const override { return initial; }
  void SetFailed() override { failed = true; }
  int Enemieskilled() const override { return kills; }
  void SetEnemieskilled(int k) override { kills = k; }
  int levelselected() const override { return level; }
  void SetEnemyText(const std::string& t) override { text = t; }

  int kills = 0;
  int level = 0;
  int initial = 100;
  float health = 1;
  bool failed = false;
  std::string text;
};

}  // namespace ai_test
