#pragma once
// The level scene's mission flow: sets a mission up from the saved progress (level, aircraft, a
// random start pose, environment and enemy groups), runs the timeline from loading to play, counts
// kills against the target ("Level" + 1), pauses and resumes, offers the save-life video when the
// player dies and ends the mission as complete or failed. Panels are switched by index:
//   0 start, 1 in-play controls, 2 pause, 3 failed, 4 complete, 5 save-life offer, 6 loading,
//   7 in-play overlay.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/UiWidgets.h"
#include "weapons/GameSeams.h"

namespace engine {
template <class T>
class Fields;
}

class GameController : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<GameController>& f);

  using ObjectRef = engine::Ref<engine::GameObject>;

  std::vector<ObjectRef> Panels;        ///< by index, see the file comment
  std::vector<ObjectRef> Players;       ///< one per aircraft index; only the selected one is activated
  std::vector<ObjectRef> playerpos;     ///< start poses; entry 0 is the anchor that carries the player
  std::vector<ObjectRef> ShootButton;   ///< fire button per aircraft index
  std::vector<ObjectRef> Environment;   ///< one is activated at random
  std::vector<ObjectRef> Jets;          ///< enemy jet groups; one is activated at random
  std::vector<ObjectRef> Tanks;         ///< enemy tank groups; one is activated at random
  std::vector<engine::Material> Skybox; ///< sky per environment, same index
  ObjectRef Animationobj;               ///< intro animation, off when play starts
  ObjectRef Enemyspawner;               ///< switched on 5 s into play
  ObjectRef videoerror;                 ///< shown when the rewarded video failed to play
  ObjectRef Startbtn;                   ///< shown once the loading wait is over and time is frozen
  ObjectRef Gameovercamera;             ///< shown while paused, on the offer and on both outcomes
  engine::Ref<engine::UISlider> PlayerHealth;
  engine::Ref<engine::UIText> Enemytextfield;  ///< "kills / target"
  engine::Ref<engine::UIText> Ammotextfield;   ///< scene reference; nothing writes it
  engine::Ref<engine::UIText> ObjectiveText;   ///< scene reference; nothing writes it
  std::vector<engine::Ref<engine::UIText>> GameOverText;  ///< 0: complete panel, 1: failed panel
  int Enemieskilled = 0;
  int Weaponselected = 0;
  int levelselected = 0;
  int PlayerInitailHealth = 0;
  bool failbool = false;

  /// The mission flow of the current level scene (liveness-tested by readers).
  static inline engine::Ref<GameController> _instance;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Buttons of the panels.
  void StartGame();
  void UpdateHealth(float Healthvalue);
  void Pause();
  void Resume();
  void Restart();
  void MainMenu();
  void Next();
  void WatchVideo();
  void SkipVideo();
  // Reached as delayed calls by name.
  void SaveLife();
  void Fail();
  void Complete();

  bool completionScheduled() const { return compbool; }
  bool waitingForVideo() const { return videobool; }
  int startPose() const { return randomno; }

 private:
  /// The mission status as combat code sees it; the field names clash with the interface's
  /// accessors, so an adapter answers for this behaviour.
  class Status : public TolmWeaponSystem::MissionStatus {
   public:
    explicit Status(GameController& g) : g_(g) {}
    void SetPlayerHealth(float fraction) override;
    int PlayerInitailHealth() const override { return g_.PlayerInitailHealth; }
    void SetFailed() override { g_.failbool = true; }
    int Enemieskilled() const override { return g_.Enemieskilled; }
    void SetEnemieskilled(int kills) override { g_.Enemieskilled = kills; }
    int levelselected() const override { return g_.levelselected; }
    void SetEnemyText(const std::string& text) override;

   private:
    GameController& g_;
  };

  int backgroundsSeen_ = 0;  ///< the app's trips to the background this flow has answered

  void loadingwait();
  void timezero();
  void Spawnenemy();
  void showInterstitial();
  void showRewardedVideo();
  void loadMenu();
  void payKills(int k, const engine::Ref<engine::UIText>& text, const char* gap);
  /// The selected aircraft's player object (the selection is checked at scene start).
  ObjectRef& player();

  Status status_{*this};
  bool compbool = false;
  int randomno = 0;
  bool videobool = false;
  std::vector<int> Power{1000, 2000, 3000};
};
