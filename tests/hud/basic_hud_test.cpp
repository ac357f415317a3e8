// The basic shell: the score keeper, the playing HUD's labels and weapon readout, pausing on
// Escape, the pause and game-over screens and their buttons, and the kill and death wiring of the
// demo scenes.
#include <gtest/gtest.h>

#include "HudTestKit.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneLoader.h"
#include "flight/PlayerController.h"
#include "hud/GameManager.h"
#include "hud/GameUI.h"
#include "weapons/DamageManager.h"
#include "weapons/DamagePack.h"
#include "weapons/GameSeams.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

using namespace CorvaneKit;
using engine::GuiCommand;
using hud_test::labelled;
using testing_support::TestWorld;

namespace {

// One object carries both the score keeper and the HUD; it is spliced into the objects array after
// the optional player.
const std::string kShell = R"({"name":"Shell","components":[{"type":"GameManager"},{"type":"GameUI","fields":{"Logo":"logo512"}}]})";

// A world with the shell and, by default, a player jet. The game and ui pointers are looked up
// once and belong to the loaded scene, so a test that replaces the scene must go through
// CorvaneGame afterwards.
struct Shell {
  TestWorld t;
  GameManager* game = nullptr;
  GameUI* ui = nullptr;
  explicit Shell(bool withPlayer = true) {
    hud_test::registerSizes();
    // The player's JSON ends in a comma so that kShell can follow it; without a player the string
    // is empty and the array stays valid.
    std::string player = withPlayer ? R"({"name":"Player","tag":"Player","prefab":"PlayerJet","transform":{"position":[0,300,0]},
      "components":[{"type":"ScoreOnDead"}]},)" : "";
    t.load(R"({"objects":[)" + player + kShell + "]}");
    game = t.find("Shell")->GetComponent<GameManager>();
    ui = t.find("Shell")->GetComponent<GameUI>();
  }
  // Fetches the launcher the player has selected; at() throws if CurrentWeapon is outside the
  // list.
  TolmWeaponSystem::WeaponLauncher& gun() {
    auto* wc = t.find("Player")->GetComponent<TolmWeaponSystem::WeaponController>();
    return *wc->WeaponLists.at(static_cast<size_t>(wc->CurrentWeapon));
  }
  /// A tap at a GUI rectangle's centre (touch y from the bottom).
  void tap(const GuiCommand& c) {
    // On the 720-pixel-high screen, a button at (490, 410) sized 300 by 40 has its centre at y 430
    // from the top, so the tap goes to (640, 290).
    t.world.input().tap({c.rect.x + c.rect.width / 2, static_cast<float>(t.world.screen.height) - (c.rect.y + c.rect.height / 2)});
  }
};

}  // namespace

TEST(GameManager, EveryScoreIsAKillAndGameOverNeedsAHud) {
  TestWorld t;
  // Both counters start above zero so that the reset can be seen.
  t.load(R"({"objects":[{"name":"Keeper","components":[{"type":"GameManager","fields":{"Score":7,"Killed":3}}]}]})");
  auto* game = t.find("Keeper")->GetComponent<GameManager>();
  EXPECT_EQ(CorvaneGame::gameManager.get(), game);
  t.frames(1);
  EXPECT_EQ(game->Score, 0);  // reset before the first frame tick
  game->AddScore(50);
  game->AddScore(50);
  EXPECT_EQ(game->Score, 100);
  // Two calls give two kills whatever the points, and the starting 3 is gone, so Killed was reset
  // along with Score.
  EXPECT_EQ(game->Killed, 2);
  game->GameOver();  // no HUD in this scene (an earlier world's is gone): nothing happens
  EXPECT_FALSE(CorvaneGame::gameUI);
}

TEST(GameUI, PlayingHudShowsKillsScoreArmourAndTheWeapon) {
  Shell s;
  // The keeper clears its score before its first tick, so a frame must pass before points are
  // added.
  s.t.frames(1);
  s.game->AddScore(50);
  s.t.frames(1);
  const GuiCommand* kills = labelled(s.t, "Kills 1");
  ASSERT_NE(kills, nullptr);
  EXPECT_EQ(kills->rect, engine::Rect(20, 20, 200, 50));
  EXPECT_EQ(kills->style.fontSize, 30);
  EXPECT_EQ(kills->style.alignment, engine::TextAnchor::UpperLeft);
  ASSERT_NE(labelled(s.t, "Score 50"), nullptr);
  const GuiCommand* armour = labelled(s.t, "ARMOR 1000");
  ASSERT_NE(armour, nullptr);
  // The readouts keep 20 pixels from the screen edges: 1280 - 200 - 20 gives x 1060 here, and 1280
  // - 80 - 20 gives x 1180 for the icon.
  EXPECT_EQ(armour->rect, engine::Rect(1060, 20, 200, 50));
  EXPECT_EQ(armour->style.alignment, engine::TextAnchor::UpperRight);
  auto icon = hud_test::textures(s.t, "icon_gun");
  ASSERT_EQ(icon.size(), 1u);
  EXPECT_EQ(icon[0].rect, engine::Rect(1180, 620, 80, 80));
  const GuiCommand* help = labelled(s.t, "R Mouse : Switch Guns C : Change Camera");
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->rect, engine::Rect(20, 670, 250, 30));
  EXPECT_EQ(help->style.fontSize, 16);
  EXPECT_TRUE(CorvaneGame::playerController->Active);
}

TEST(GameUI, AmmunitionOrReloadProgress) {
  struct Case {
    int ammo;
    float process;
    bool infinite;
    const char* shown;  // nullptr: no readout at all
  };
  // ReloadingProcess counts down, so 0.63 left reads as 37% done. Progress shows just when the
  // magazine is empty and a reload is under way; with 12 rounds the count wins even at 0.5, and
  // infinite ammunition hides the readout.
  const Case cases[] = {
      {0, 0.63f, false, "Reloading 37%"}, {0, 0.0f, false, "0"},   {12, 0.5f, false, "12"},
      {0, 0.63f, true, nullptr},          {12, 0.0f, true, nullptr},
  };
  for (const Case& c : cases) {
    Shell s;
    s.t.frames(1);
    // Time stands still so the launcher's own reload does not move the figures.
    s.t.world.time.timeScale = 0;
    auto& gun = s.gun();
    gun.Ammo = c.ammo;
    gun.ReloadingProcess = c.process;
    gun.InfinityAmmo = c.infinite;
    gun.Reloading = false;
    s.t.frames(1);
    std::vector<const GuiCommand*> readout;
    // The readout is found by its rectangle, not its text, so that the cases expecting none can be
    // checked as well.
    for (const GuiCommand& cmd : s.t.world.gui().commands())
      if (cmd.kind == GuiCommand::Kind::Label && cmd.rect == engine::Rect(1050, 600, 200, 30)) readout.push_back(&cmd);
    if (!c.shown) {
      EXPECT_TRUE(readout.empty()) << c.ammo << " " << c.process;
      continue;
    }
    ASSERT_EQ(readout.size(), 1u) << c.shown;
    EXPECT_EQ(readout[0]->text, c.shown);
    EXPECT_EQ(readout[0]->style.alignment, engine::TextAnchor::UpperRight);
  }
}

// Mode is 0 while playing, 1 at game over and 2 when paused. Escape changes Mode at once, but the
// stopped clock and the inactive controller are checked a frame later, when the pause screen has
// been drawn.
TEST(GameUI, EscapePausesAndResumeRestoresTime) {
  Shell s;
  s.t.frames(1);
  s.t.world.input().keyPress("Escape");
  s.t.frames(1);
  EXPECT_EQ(s.ui->Mode, 2);
  ASSERT_NE(labelled(s.t, "Kills 0"), nullptr);  // the pass that saw Escape still drew the HUD
  s.t.frames(1);
  EXPECT_EQ(s.t.world.time.timeScale, 0);
  EXPECT_FALSE(CorvaneGame::playerController->Active);
  const GuiCommand* resume = labelled(s.t, "Resume", GuiCommand::Kind::Button);
  const GuiCommand* menu = labelled(s.t, "Main menu", GuiCommand::Kind::Button);
  ASSERT_NE(resume, nullptr);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(resume->rect, engine::Rect(490, 410, 300, 40));
  EXPECT_EQ(menu->rect, engine::Rect(490, 460, 300, 40));
  const GuiCommand* title = labelled(s.t, "Pause");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->rect, engine::Rect(0, 370, 1280, 30));
  EXPECT_EQ(title->style.alignment, engine::TextAnchor::MiddleCenter);
  // The x of 384 comes from the registered width of 512: (1280 - 512) / 2.
  EXPECT_EQ(hud_test::textures(s.t, "logo512").at(0).rect, engine::Rect(384, 210, 512, 256));

  // The pointer refers to the GUI record of the last frame, so the tap has to be made before
  // another frame redraws it.
  s.tap(*resume);
  s.t.frames(1);
  EXPECT_EQ(s.ui->Mode, 0);
  EXPECT_EQ(s.t.world.time.timeScale, 1);
  // The controller is checked after one more frame, since the tap's own pass began on the pause
  // screen.
  s.t.frames(1);
  EXPECT_TRUE(CorvaneGame::playerController->Active);
}

TEST(GameUI, MainMenuFromThePauseScreenLoadsTheDemoMenuAtFullSpeed) {
  Shell s;
  // Setting Mode directly skips the key press; the next frame draws the pause screen and its
  // buttons. Leaving must put the time scale back to 1, or the menu would load with time stopped.
  s.ui->Mode = 2;
  s.t.frames(1);
  s.tap(*labelled(s.t, "Main menu", GuiCommand::Kind::Button));
  s.t.frames(1);
  EXPECT_EQ(s.t.world.scenes().active().name, "Mainmenu");
  EXPECT_EQ(s.t.world.time.timeScale, 1);
}

TEST(GameUI, GameOverScreenRestartsTheSceneAndKeepsTime) {
  Shell s;
  s.t.frames(1);
  s.game->GameOver();
  // Half speed is neither the pause value 0 nor the normal 1, so a game-over screen that set the
  // time scale would be noticed.
  s.t.world.time.timeScale = 0.5f;
  s.t.frames(1);
  EXPECT_EQ(s.ui->Mode, 1);
  EXPECT_EQ(s.t.world.time.timeScale, 0.5f);
  EXPECT_FALSE(CorvaneGame::playerController->Active);
  ASSERT_NE(labelled(s.t, "Game Over"), nullptr);
  const GuiCommand* restart = labelled(s.t, "Restart", GuiCommand::Kind::Button);
  ASSERT_NE(restart, nullptr);
  EXPECT_EQ(restart->rect, engine::Rect(490, 410, 300, 40));
  EXPECT_EQ(labelled(s.t, "Main menu", GuiCommand::Kind::Button)->rect, engine::Rect(490, 460, 300, 40));
  // Restart reloads the scene by its name: a scene from the asset folder comes back fresh.
  s.t.loadScene("Classic");
  s.t.frames(1);
  // The keeper is reached through CorvaneGame because s.game was looked up in the scene before
  // Classic.
  CorvaneGame::gameManager->GameOver();
  s.t.frames(1);
  s.tap(*labelled(s.t, "Restart", GuiCommand::Kind::Button));
  s.t.frames(1);
  EXPECT_EQ(s.t.world.scenes().active().name, "Classic");
  ASSERT_TRUE(CorvaneGame::gameUI);
  EXPECT_EQ(CorvaneGame::gameUI->Mode, 0);
}

TEST(GameUI, WithoutAPlayerItDrawsNothingAndLooksAgainEachPass) {
  Shell s(false);
  s.t.frames(2);
  EXPECT_TRUE(s.t.world.gui().texts().empty());
  // Classic is added beside the shell, bringing a player into the running world. One frame lets
  // playerController be set, and the armour label is looked for after a second.
  s.t.world.scenes().loadAdditive("Classic");
  s.t.frames(1);
  ASSERT_TRUE(CorvaneGame::playerController);
  s.t.frames(1);
  EXPECT_NE(labelled(s.t, "ARMOR 1000"), nullptr);
}

TEST(ScoreOnDead, PlayerKillsScoreAndThePlayersDeathEndsTheGame) {
  Shell s;
  // This load adds to the world instead of replacing it: the player and s.game are still used
  // below. Each target has 10 HP, so a single hit of 10 destroys it.
  s.t.load(R"({"objects":[
    {"name":"Drone","tag":"Enemy","components":[{"type":"DamageManager","fields":{"HP":10}},{"type":"ScoreOnDead","fields":{"Score":40}}]},
    {"name":"Crate","tag":"Enemy","components":[{"type":"DamageManager","fields":{"HP":10}},{"type":"ScoreOnDead"}]}]})");
  s.t.frames(1);
  engine::GameObject* player = s.t.find("Player");
  s.t.find("Drone")->SendMessage("ApplyDamage", TolmWeaponSystem::DamagePack{10, player});
  s.t.find("Crate")->SendMessage("ApplyDamage", 10);  // a crash, no owner: no score
  s.t.frames(1);
  EXPECT_EQ(s.game->Score, 40);
  EXPECT_EQ(s.game->Killed, 1);
  EXPECT_EQ(s.ui->Mode, 0);
  // The player's jet carries the hook too, as in the demo scenes.
  player->SendMessage("ApplyDamage", 5000);
  s.t.frames(1);
  EXPECT_EQ(s.ui->Mode, 1);
  EXPECT_EQ(s.game->Killed, 1);
}
