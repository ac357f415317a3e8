#pragma once
// The run report: a JSON summary written at exit. Game code adds its own sections (the player's
// health, mission figures) through engine/app/ReportExtensions.h.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class World;

struct RunFigures {
  long long frames = 0;
  long long physicsTicks = 0;
  double gameTime = 0;
  double wallMs = 0;
  std::string scene;
};

/// The whole report (keys sorted when dumped).
nlohmann::json BuildReport(World& world, const RunFigures& figures);

}  // namespace engine
