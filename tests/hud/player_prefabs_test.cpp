// Every player aircraft template carries the HUD: a target indicator (the cockpit display where
// the jet flies from its cockpit camera) and a radar for enemies; the player marker finds the one
// in use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/visual/Camera.h"
#include "flight/PlayerController.h"
#include "flight/PlayerManager.h"
#include "hud/Indicator.h"
#include "hud/ModernIndicator.h"
#include "hud/RadarSystem.h"
#include "support/TestWorld.h"

using namespace CorvaneKit;

TEST(PlayerPrefabs, EveryPlayerJetCarriesAnIndicatorAndAnEnemyRadar) {
  testing_support::TestWorld t;
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(t.world.scenes().assetDir() + "/prefabs")) {
    const std::string name = entry.path().stem().string();
    engine::GameObject& tpl = t.world.scenes().prefab(name);
    if (!tpl.GetComponent<PlayerController>()) continue;
    ++checked;
    auto* marker = tpl.GetComponent<PlayerManager>();
    ASSERT_NE(marker, nullptr) << name;
    auto* radar = tpl.GetComponent<Tolmcomponent::RadarSystem>();
    ASSERT_NE(radar, nullptr) << name;
    EXPECT_EQ(radar->EnemyTag, std::vector<std::string>{"Enemy"}) << name;
    EXPECT_GE(radar->Navtexture.size(), radar->EnemyTag.size()) << name;

    // A live copy: the marker's indicator is the enabled one, a cockpit display when the jet starts
    // in its cockpit view (every jet has a cockpit camera for the camera rig to switch to).
    engine::GameObject* jet = t.world.Instantiate(tpl);
    auto* used = dynamic_cast<Indicator*>(jet->GetComponent<PlayerManager>()->Indicate.get());
    ASSERT_NE(used, nullptr) << name;
    EXPECT_TRUE(used->enabled()) << name;
    EXPECT_GE(used->NavTexture.size(), used->TargetTag.size()) << name;
    auto* cam = jet->GetComponentInChildren<engine::Camera>();
    ASSERT_NE(cam, nullptr) << name;
    const bool cockpit = cam->enabled;
    EXPECT_EQ(dynamic_cast<ModernIndicator*>(used) != nullptr, cockpit) << name;
    engine::Destroy(jet);
    t.frames(1);
  }
  EXPECT_GE(checked, 3);
}
