/*
 * Runs the basic HUD as a small state machine on Mode, evaluated at every GUI pass. Playing draws
 * the readouts and keeps the player active; the game-over and pause screens deactivate the player,
 * release the mouse and offer buttons whose handlers change Mode or load a scene. The player and
 * the score keeper are reached through the shared CorvaneGame references, while the weapon
 * controller is cached here and looked up again when it is missing. Other code changes screens by
 * writing Mode, as GameManager::GameOver does.
 */
#include "hud/GameUI.h"

#include <cmath>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/gui/GuiFields.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneLoader.h"
#include "flight/MouseLock.h"
#include "flight/PlayerController.h"
#include "hud/GameManager.h"
#include "hud/ShellLayout.h"
#include "weapons/DamageManager.h"
#include "weapons/GameSeams.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

namespace CorvaneKit {

using engine::GUI;
using engine::Rect;
using engine::TextAnchor;

namespace {
constexpr const char* kMenuScene = "Mainmenu";

// Accepts null and passes it on, so callers need not check the player first.
TolmWeaponSystem::WeaponController* weaponsOf(PlayerController* pc) {
  return pc ? pc->GetComponent<TolmWeaponSystem::WeaponController>() : nullptr;
}
}  // namespace

void GameUI::Reflect(engine::Fields<GameUI>& f) {
  f.Field("skin", &GameUI::skin);
  f.Field("Logo", &GameUI::Logo);
  f.Field("Mode", &GameUI::Mode);
  f.Method("Resume", &GameUI::Resume);
  f.Method("Restart", &GameUI::Restart);
  f.Method("MainMenu", &GameUI::MainMenu);
}

void GameUI::Awake() { CorvaneGame::gameUI = this; }

void GameUI::Start() { weapon = weaponsOf(CorvaneGame::playerController.get()); }

// Leaves the player's Active flag alone: the next playing pass sets it again in drawPlaying.
void GameUI::Resume() {
  Mode = 0;
  engine::Time::setTimeScale(1);
}

void GameUI::Restart() { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name); }

void GameUI::MainMenu() {
  // The pause screen leaves the time scale at 0, so it goes back to 1 before the menu scene is
  // loaded.
  engine::Time::setTimeScale(1);
  Mode = 0;
  engine::SceneManager::LoadScene(kMenuScene);
}

void GameUI::OnGUI() {
  if (skin) GUI::setSkin(*skin);
  switch (Mode) {
    case 0:
      drawPlaying();
      break;
    case 1:
      releasePlayer();
      drawScreen("Game Over");
      if (GUI::Button(shell::buttonRect(50), "Restart")) Restart();
      if (GUI::Button(shell::buttonRect(100), "Main menu")) MainMenu();
      break;
    case 2:
      releasePlayer();
      // Set before the buttons are handled, so on the pass where Resume or MainMenu is pressed
      // their scale of 1 is the last one written. Both also set Mode to 0, which keeps later
      // passes from freezing time again.
      engine::Time::setTimeScale(0);
      drawScreen("Pause");
      if (GUI::Button(shell::buttonRect(50), "Resume")) Resume();
      if (GUI::Button(shell::buttonRect(100), "Main menu")) MainMenu();
      break;
    default:
      break;
  }
}

void GameUI::releasePlayer() {
  if (CorvaneGame::playerController) CorvaneGame::playerController->Active = false;
  MouseLock::MouseLocked(false);
}

void GameUI::drawScreen(const char* title) {
  const int sw = engine::Screen::width(), sh = engine::Screen::height();
  GUI::skin().label.alignment = TextAnchor::MiddleCenter;
  GUI::Label({0, static_cast<float>(sh / 2 + 10), static_cast<float>(sw), 30}, title);
  shell::drawLogo(Logo);
}

void GameUI::drawPlaying() {
  // Escape is read only in this state, so it opens the pause screen but does not close it.
  if (engine::Input::GetKeyDown("Escape")) Mode = 2;  // this pass still draws the playing HUD
  if (!CorvaneGame::playerController) {
    // The search repeats at each pass until a player turns up. The pass that finds one still
    // returns without drawing, so the readouts begin on the following pass.
    CorvaneGame::playerController = engine::FindObjectOfType<PlayerController>();
    if (CorvaneGame::playerController) weapon = weaponsOf(CorvaneGame::playerController.get());
    return;
  }
  PlayerController& player = *CorvaneGame::playerController;
  // A player that appeared after this HUD started (a respawn) still brings its weapons.
  if (!weapon) weapon = weaponsOf(&player);
  // Undoes releasePlayer after a pause. On the pass where Escape is pressed this still runs, and
  // the player is deactivated at the next pass.
  player.Active = true;

  const float sw = static_cast<float>(engine::Screen::width()), sh = static_cast<float>(engine::Screen::height());
  // This is a reference into the shared skin, so alignment and size stay in force for later labels
  // until changed; that is why each group below sets its own.
  engine::GUIStyle& label = GUI::skin().label;
  label.alignment = TextAnchor::UpperLeft;
  label.fontSize = 30;
  if (GameManager* game = CorvaneGame::gameManager.get()) {
    GUI::Label({20, 20, 200, 50}, "Kills " + std::to_string(game->Killed));
    GUI::Label({20, 60, 200, 50}, "Score " + std::to_string(game->Score));
  }
  GUI::skin().label.alignment = TextAnchor::UpperRight;
  if (auto* hp = player.GetComponent<TolmWeaponSystem::DamageManager>())
    GUI::Label({sw - 220, 20, 200, 50}, "ARMOR " + std::to_string(hp->HP));

  GUI::skin().label.fontSize = 16;
  const TolmWeaponSystem::WeaponLauncher& gun = *weapon->WeaponLists.at(static_cast<size_t>(weapon->CurrentWeapon));
  if (gun.Icon) GUI::DrawTexture({sw - 100, sh - 100, 80, 80}, gun.Icon);
  GUI::skin().label.alignment = TextAnchor::UpperRight;
  const Rect ammo{sw - 230, sh - 120, 200, 30};
  // ReloadingProcess runs down as the shown percentage goes up: 0.25 gives (1 - 0.25) * 100, shown
  // as "Reloading 75%". An empty gun with no reload under way shows "0", and one with InfinityAmmo
  // shows neither text.
  if (gun.Ammo < 1 && gun.ReloadingProcess > 0) {
    if (!gun.InfinityAmmo) {
      const int percent = static_cast<int>(std::floor((1.0f - gun.ReloadingProcess) * 100.0f));
      GUI::Label(ammo, "Reloading " + std::to_string(percent) + "%");
    }
  } else if (!gun.InfinityAmmo) {
    GUI::Label(ammo, std::to_string(gun.Ammo));
  }
  GUI::skin().label.alignment = TextAnchor::UpperLeft;
  GUI::Label({20, sh - 50, 250, 30}, "R Mouse : Switch Guns C : Change Camera");
}

CORVANE_COMPONENT(GameUI)

}  // namespace CorvaneKit
