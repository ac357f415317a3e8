#pragma once
// A stationary test aircraft for the AI pilot: flight model without a rigid body (so it does not
// move and the pilot's writes can be read back as they are), a weapon controller with one shot
// counting launcher ("Gun"), the registry, and whatever objects a test adds.
#include <string>

#include "ai/AIController.h"
#include "ai/AIFinderPool.h"
#include "flight/FlightSystem.h"
#include "support/TestWorld.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

namespace ai_test {

inline constexpr int kAmmo = 1000000;

struct PilotOptions {
  std::string pilot = "{}";       ///< AIController fields
  std::string extra;              ///< more objects, each followed by a comma
  std::string jetPosition = "[0, 0, 0]";
  bool registry = true;
  bool gun = true;
};

struct PilotWorld : testing_support::TestWorld {
  explicit PilotWorld(const PilotOptions& o) {
    std::string gun = o.gun ? R"(, "children": [{"name": "Gun", "components": [{"type": "WeaponLauncher",
        "fields": {"FireRate": 0, "Ammo": 1000000, "AmmoMax": 1000000, "ShowCrosshair": false}}]}])"
                            : "";
    std::string reg = o.registry ? R"({"name": "AIManager", "components": [{"type": "AIFinderPool"}]},)" : "";
    load(R"({"objects": [)" + reg + o.extra + R"({"name": "Jet", "tag": "Enemy", "transform": {"position": )" +
         o.jetPosition + R"(}, "components": [{"type": "FlightSystem"}, {"type": "WeaponController", "fields": {"ShowCrosshair": false}},
        {"type": "AIController", "fields": )" + o.pilot + "}]" + gun + "}]}");
  }
  engine::GameObject& jet() { return *find("Jet"); }
  CorvaneKit::AIController& pilot() { return *jet().GetComponent<CorvaneKit::AIController>(); }
  CorvaneKit::FlightSystem& flight() { return *jet().GetComponent<CorvaneKit::FlightSystem>(); }
  int shots() {
    auto* l = jet().GetComponentInChildren<TolmWeaponSystem::WeaponLauncher>();
    return l ? kAmmo - l->Ammo : 0;
  }
  CorvaneKit::AIState state() { return pilot().AIstate; }
};

}  // namespace ai_test
