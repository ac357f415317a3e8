#include "game/GameController.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/Lifecycle.h"
#include "engine/app/ReportExtensions.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneLoader.h"
#include "engine/visual/RenderSettings.h"
#include "game/AdBreaks.h"
#include "game/StoredChoice.h"
#include "progress/SavedProgress.h"

void GameController::Reflect(engine::Fields<GameController>& f) {
  f.Field("Panels", &GameController::Panels);
  f.Field("Players", &GameController::Players);
  f.Field("playerpos", &GameController::playerpos);
  f.Field("ShootButton", &GameController::ShootButton);
  f.Field("Environment", &GameController::Environment);
  f.Field("Jets", &GameController::Jets);
  f.Field("Tanks", &GameController::Tanks);
  f.Field("Skybox", &GameController::Skybox);
  f.Field("Animationobj", &GameController::Animationobj);
  f.Field("Enemyspawner", &GameController::Enemyspawner);
  f.Field("videoerror", &GameController::videoerror);
  f.Field("Startbtn", &GameController::Startbtn);
  f.Field("Gameovercamera", &GameController::Gameovercamera);
  f.Field("PlayerHealth", &GameController::PlayerHealth);
  f.Field("Enemytextfield", &GameController::Enemytextfield);
  f.Field("Ammotextfield", &GameController::Ammotextfield);
  f.Field("ObjectiveText", &GameController::ObjectiveText);
  f.Field("GameOverText", &GameController::GameOverText);
  f.Field("Enemieskilled", &GameController::Enemieskilled);
  f.Field("Weaponselected", &GameController::Weaponselected);
  f.Field("levelselected", &GameController::levelselected);
  f.Field("PlayerInitailHealth", &GameController::PlayerInitailHealth);
  f.Field("failbool", &GameController::failbool);
  f.Method("StartGame", &GameController::StartGame);
  f.Method("UpdateHealth", &GameController::UpdateHealth);
  f.Method("Pause", &GameController::Pause);
  f.Method("Resume", &GameController::Resume);
  f.Method("Restart", &GameController::Restart);
  f.Method("MainMenu", &GameController::MainMenu);
  f.Method("Next", &GameController::Next);
  f.Method("WatchVideo", &GameController::WatchVideo);
  f.Method("SkipVideo", &GameController::SkipVideo);
  f.Method("SaveLife", &GameController::SaveLife);
  f.Method("Fail", &GameController::Fail);
  f.Method("Complete", &GameController::Complete);
  f.Method("loadingwait", &GameController::loadingwait);
  f.Method("timezero", &GameController::timezero);
  f.Method("Spawnenemy", &GameController::Spawnenemy);
}

namespace {

void setActive(const engine::Ref<engine::GameObject>& g, bool active) {
  if (g) g->SetActive(active);
}

template <class T>
const T& entry(const std::vector<T>& list, int i) {
  return list.at(static_cast<size_t>(i));
}

// The loaded scene again: by build index, or by name for a scene outside the build list.
void reloadScene() {
  const engine::SceneInfo scene = engine::SceneManager::GetActiveScene();
  if (scene.buildIndex >= 0)
    engine::SceneManager::LoadScene(scene.buildIndex);
  else
    engine::SceneManager::LoadScene(scene.name);
}

// When play first started in this run (the START press, or a continued mission's start), so
// balancing runs can count from there: the loading wait and the frozen READY panel come before.
struct PlayStart {
  double time = -1;
};

[[maybe_unused]] const bool kPlayStartReport = engine::AddReportExtension([](engine::World& world, nlohmann::json& r) {
  const PlayStart* start = world.findSlot<PlayStart>();
  r["mission"]["play_started_at"] = start && start->time >= 0 ? nlohmann::json(start->time) : nlohmann::json();
});

std::string killCounter(int kills, int level) { return std::to_string(kills) + " / " + std::to_string(level + 1); }

}  // namespace

void GameController::Status::SetPlayerHealth(float fraction) { g_.UpdateHealth(fraction); }

void GameController::Status::SetEnemyText(const std::string& text) {
  if (g_.Enemytextfield) g_.Enemytextfield->text = text;
}

void GameController::Awake() {
  // Combat code may report before this flow's first frame (a kill in the first physics tick).
  _instance = this;
  TolmWeaponSystem::MissionStatus::Register(*this, status_);
  backgroundsSeen_ = engine::Lifecycle::backgrounds();
}

void GameController::Start() {
  _instance = this;
  randomno = engine::Random::Range(0, static_cast<int>(playerpos.size()));
  std::string problem;
  levelselected = StoredLevel(&problem);
  if (!problem.empty()) gameObject().world().log.write(problem);
  // The selection indexes three lists; one the game never wrote flies the first aircraft.
  problem.clear();
  Weaponselected = StoredAircraft(std::min({Players.size(), ShootButton.size(), Power.size()}), &problem);
  if (!problem.empty()) gameObject().world().log.write(problem);

  const int b = engine::Random::Range(0, static_cast<int>(Environment.size()));
  setActive(entry(Environment, b), true);
  engine::RenderSettings::setSkybox(entry(Skybox, b));
  setActive(entry(Jets, engine::Random::Range(0, static_cast<int>(Jets.size()))), true);
  setActive(entry(Tanks, engine::Random::Range(0, static_cast<int>(Tanks.size()))), true);

  const int carried = progress::Read(progress::Enemykilled);
  if (carried != 0) {
    Enemieskilled = carried;
    StartGame();
  } else {
    Invoke("loadingwait", 10);
  }
  progress::Write(progress::Enemykilled, 0);
}

void GameController::loadingwait() {
  setActive(entry(Panels, 7), false);
  setActive(entry(Panels, 0), true);
  setActive(entry(Panels, 6), false);
  Invoke("timezero", 2);
}

void GameController::timezero() {
  engine::Time::setTimeScale(0);
  setActive(Startbtn, true);
}

void GameController::StartGame() {
  engine::Time::setTimeScale(1);
  if (PlayStart& start = gameObject().world().slot<PlayStart>(); start.time < 0) start.time = gameObject().world().time.time;
  setActive(Animationobj, false);
  setActive(player(), true);
  PlayerInitailHealth = entry(Power, Weaponselected);
  setActive(entry(ShootButton, Weaponselected), true);
  setActive(entry(Panels, 0), false);
  // A carried kill count starts play without the loading wait, which is what hides the loading
  // panel; without this it would cover the continued mission.
  setActive(entry(Panels, 6), false);
  setActive(entry(Panels, 1), true);
  setActive(entry(Panels, 7), true);
  if (_instance && _instance->Enemytextfield) _instance->Enemytextfield->text = killCounter(Enemieskilled, levelselected);
  Invoke("Spawnenemy", 5);
  const ObjectRef& anchor = entry(playerpos, 0);
  const ObjectRef& pose = entry(playerpos, randomno);
  if (anchor && pose) {
    anchor->transform().setPosition(pose->transform().position());
    anchor->transform().setRotation(pose->transform().rotation());
  }
}

void GameController::Spawnenemy() { setActive(Enemyspawner, true); }

void GameController::UpdateHealth(float Healthvalue) {
  if (PlayerHealth) PlayerHealth->value = Healthvalue;
}

void GameController::Update() {
  // The device's back key pauses too, and so does the app going to the background (the player
  // comes back to the pause panel), but only in play (the in-play controls show): on the offer or
  // a result panel a pause would bring the aircraft back.
  const int backgrounds = engine::Lifecycle::backgrounds();
  const bool wentAway = backgrounds != backgroundsSeen_;
  backgroundsSeen_ = backgrounds;
  const bool back = (engine::Input::GetKeyDown("Escape") || wentAway) && entry(Panels, 1) && entry(Panels, 1)->activeInHierarchy();
  if (engine::Input::GetButtonUp("Pause") || back) Pause();
  // At least the target, not exactly it: two kills in one frame from target - 1 would otherwise
  // step over the target and leave the level unwinnable.
  if (Enemieskilled >= levelselected + 1 && !compbool) {
    showInterstitial();
    Invoke("Complete", 3);
    compbool = true;
  }
  if (failbool) Invoke("SaveLife", 2);
  failbool = false;
  if (videobool) {
    const int reward = progress::Read(progress::Reward);
    if (reward == 1) {
      reloadScene();
      progress::Together([&] {
        progress::Write(progress::Enemykilled, Enemieskilled);
        progress::Write(progress::Reward, 0);
      });
      videobool = false;
    } else if (reward == 2) {
      setActive(videoerror, true);
      progress::Write(progress::Reward, 0);
      videobool = false;
    }
  }
}

GameController::ObjectRef& GameController::player() { return Players.at(static_cast<size_t>(Weaponselected)); }

void GameController::Pause() {
  setActive(player(), false);
  engine::Time::setTimeScale(0);
  setActive(entry(Panels, 2), true);
  setActive(entry(Panels, 1), false);
  setActive(Gameovercamera, true);
}

void GameController::Resume() {
  setActive(player(), true);
  setActive(entry(Panels, 2), false);
  setActive(entry(Panels, 1), true);
  setActive(Gameovercamera, false);
  engine::Time::setTimeScale(1);
}

void GameController::SaveLife() {
  engine::Time::setTimeScale(0);
  setActive(player(), false);
  setActive(Gameovercamera, true);
  setActive(entry(Panels, 1), false);
  setActive(entry(Panels, 5), true);
  setActive(entry(Panels, 7), false);
}

void GameController::WatchVideo() {
  engine::Time::setTimeScale(1);
  videobool = true;
  showRewardedVideo();
}

void GameController::SkipVideo() {
  engine::Time::setTimeScale(1);
  showInterstitial();
  Invoke("Fail", 2);
}

// Both outcomes pay for the mission's kills and show the result with the new totals. The two
// texts differ only in the spaces before two of the line breaks.
// A carried kill count comes from the store, so it may be as large as an int holds: the sums are
// wide and the balances saturate.
void GameController::payKills(int k, const engine::Ref<engine::UIText>& text, const char* gap) {
  const int coins = progress::Read(progress::Coins);
  const long long paid = static_cast<long long>(progress::Add(progress::Coins, 50LL * k)) - coins;
  progress::Add(progress::TotalKills, k);
  if (text)
    text->text = "Enemies Killed : " + std::to_string(k) + gap + "\nTotal Coins : " + std::to_string(paid) +
                 " \nTotal Enemies Killed : " + std::to_string(progress::Read(progress::TotalKills)) + gap +
                 "\nTotal Coins : " + std::to_string(progress::Read(progress::Coins));
}

void GameController::Fail() {
  engine::Time::setTimeScale(0);
  setActive(player(), false);
  setActive(Gameovercamera, true);
  setActive(entry(Panels, 5), false);
  setActive(entry(Panels, 3), true);
  progress::Together([&] { payKills(Enemieskilled, entry(GameOverText, 1), " "); });
}

void GameController::Complete() {
  engine::Time::setTimeScale(0);
  setActive(player(), false);
  setActive(Gameovercamera, true);
  setActive(entry(Panels, 1), false);
  setActive(entry(Panels, 7), false);
  setActive(entry(Panels, 4), true);
  // The level played, plus one: a stored level out of range was played as a valid one.
  // The next level and the pay for this one are saved together: a crash keeps both or neither.
  progress::Together([&] {
    progress::Write(progress::Level, progress::SaturatingAdd(levelselected, 1));
    payKills(Enemieskilled, entry(GameOverText, 0), "");
  });
}

void GameController::Restart() {
  engine::Time::setTimeScale(1);
  reloadScene();
}

void GameController::loadMenu() {
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex - 1);
}

void GameController::MainMenu() {
  engine::Time::setTimeScale(1);
  loadMenu();
}

void GameController::Next() {
  engine::Time::setTimeScale(1);
  progress::Write(progress::Gotolevels, 1);
  loadMenu();
}

// The run's advertising manager, from the menu scene; without one (a level started on its own)
// there are no ads and the flow goes on as if none were ready.
void GameController::showInterstitial() {
  if (AdBreaks* ads = AdBreaks::Current()) ads->ShowInterstitial();
}
void GameController::showRewardedVideo() { AdBreaks::RequestRewardedVideo(); }

CORVANE_COMPONENT(GameController)
