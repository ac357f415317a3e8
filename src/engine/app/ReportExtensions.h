#pragma once
// Sections of the run report that game code adds (the player's health, mission figures): each is
// registered at start-up and called when the report is built, after the engine's own sections.
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class World;

using ReportExtension = std::function<void(World&, nlohmann::json&)>;
/// Registers a section writer; returns true so it can initialise a static.
bool AddReportExtension(ReportExtension ext);
/// Every registered writer, in registration order.
const std::vector<ReportExtension>& ReportExtensions();

}  // namespace engine
