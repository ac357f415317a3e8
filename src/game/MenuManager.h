#pragma once
// The menu scene's screens: main menu, aircraft shop, level select, exit confirmation, loading,
// settings and the privacy prompt, switched by index:
//   0 main menu, 1 shop, 2 level select, 3 exit confirmation, 4 loading, 5 settings, 6 privacy.
// Everything it shows comes from the saved progress, and everything it changes is written there.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/UiWidgets.h"
#include "game/LoadFailureNotice.h"
#include "game/StoreLinks.h"

namespace engine {
template <class T>
class Fields;
}

class MenuManager : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<MenuManager>& f);

  using ObjectRef = engine::Ref<engine::GameObject>;

  std::vector<ObjectRef> Panels;   ///< by index, see the file comment
  std::vector<ObjectRef> Guns;     ///< shop models, one per aircraft index (same as the level's)
  std::vector<ObjectRef> Levels;   ///< level buttons; child 0 of entries 0 and 1 is a text label
  ObjectRef AnimCamera;            ///< on for the main menu and the level select, off in the shop
  ObjectRef Weapons;               ///< the shop's display of the models
  std::vector<engine::Ref<engine::UISlider>> Weaponsspecs;  ///< stat bars of the shown aircraft
  ObjectRef Buybtn;
  ObjectRef Selectbtn;
  ObjectRef Soundbtn;              ///< its image shows the sound state
  ObjectRef Soundobj;              ///< the click sound; inactive while sound is off
  ObjectRef Musicbtn;
  ObjectRef Musicobj;              ///< the menu music; inactive while music is off
  ObjectRef videoerror;            ///< never shown: a failed video here only ends the wait
  ObjectRef ProgressNotKept;       ///< the main menu's notice when the store lives only in memory
  ObjectRef InstallOffer;          ///< the Install button, showing while the platform offers it
  std::vector<int> Gunprice;       ///< coins per aircraft index
  std::vector<engine::Sprite> SoundsImage;  ///< 0 sound on, 1 sound off
  int Gunindex = 0;                ///< aircraft on display
  engine::Ref<engine::UIText> Coinstext;
  engine::Ref<engine::UIText> Killstext;
  engine::Ref<engine::UIText> magstext;
  engine::Ref<engine::UIText> Gunpricetext;
  bool Video = false;              ///< waiting for a reward outcome
  int Rewrd = 0;                   ///< the reward waited for: 0 = 500 coins, 1 = one level

  void Start() override;
  void Update() override;

  void Play();
  void RateUs();
  void More();
  void Setting();
  void Sound();
  void Music();
  void Settingback();
  void Playweapon();
  void Nextveh();
  void Previousveh();
  void Selectweapon();
  void Buyweapon();
  void PlayLevel();
  void SelectLevel(int Levelno);
  void ShowPrivacypolicy();
  void AgreePrivacypolicy();
  void DisAgreePrivacypolicy();
  void Rewards(int rwwd);
  void Exit();
  void InstallApp();
  void Exityes();
  void ExitNo();
  void Back();
  /// Closes the notice that the level could not be loaded.
  void CloseNotice();

 private:
  void Gunstatus();
  void Loadscene();
  void click();
  /// The sound button's image and the click sound's object for a sound setting.
  void showSound(bool on);
  void openStorePage(std::string StoreLinks::*page);
  bool showing(int panel) const;
  void showPanel(int panel, bool on);
  void writeLevelLabels();
  void showInterstitial();
  void showRewardedVideo();

  bool levelRequested_ = false;  ///< the level scene was asked for and has not replaced this one
  LoadFailureNotice loadFailure_;
};
