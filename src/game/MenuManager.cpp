/*
 * Runs the menu scene as a set of panels switched by index: 0 main, 1 aircraft shop, 2 level
 * select, 3 quit prompt, 4 loading, 5 settings, 6 privacy policy. Start fills them from the saved
 * progress, buttons call the registered methods, and Update polls for what arrives later: a failed
 * level load, the Escape key and the result of a rewarded video. Gunindex is the aircraft on show
 * and becomes the stored selection only through Selectweapon. Starting a level runs from PlayLevel
 * through a delayed Loadscene, and a failure comes back through levelRequested_ and Update.
 */
#include "game/MenuManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneLoader.h"
#include "game/AdBreaks.h"
#include "game/StoreLinks.h"
#include "game/StoredChoice.h"
#include "progress/SavedProgress.h"

// Some of these names are also used as strings in code: PlayLevel invokes "Loadscene", and the
// load failure notice's OK button calls "CloseNotice". Renaming either means changing both places.
void MenuManager::Reflect(engine::Fields<MenuManager>& f) {
  f.Field("Panels", &MenuManager::Panels);
  f.Field("ProgressNotKept", &MenuManager::ProgressNotKept);
  f.Field("InstallOffer", &MenuManager::InstallOffer);
  f.Field("Guns", &MenuManager::Guns);
  f.Field("Levels", &MenuManager::Levels);
  f.Field("AnimCamera", &MenuManager::AnimCamera);
  f.Field("Weapons", &MenuManager::Weapons);
  f.Field("Weaponsspecs", &MenuManager::Weaponsspecs);
  f.Field("Buybtn", &MenuManager::Buybtn);
  f.Field("Selectbtn", &MenuManager::Selectbtn);
  f.Field("Soundbtn", &MenuManager::Soundbtn);
  f.Field("Soundobj", &MenuManager::Soundobj);
  f.Field("Musicbtn", &MenuManager::Musicbtn);
  f.Field("Musicobj", &MenuManager::Musicobj);
  f.Field("videoerror", &MenuManager::videoerror);
  f.Field("Gunprice", &MenuManager::Gunprice);
  f.Field("SoundsImage", &MenuManager::SoundsImage);
  f.Field("Gunindex", &MenuManager::Gunindex);
  f.Field("Coinstext", &MenuManager::Coinstext);
  f.Field("Killstext", &MenuManager::Killstext);
  f.Field("magstext", &MenuManager::magstext);
  f.Field("Gunpricetext", &MenuManager::Gunpricetext);
  f.Field("Video", &MenuManager::Video);
  f.Field("Rewrd", &MenuManager::Rewrd);
  f.Method("Play", &MenuManager::Play);
  f.Method("RateUs", &MenuManager::RateUs);
  f.Method("More", &MenuManager::More);
  f.Method("Setting", &MenuManager::Setting);
  f.Method("Sound", &MenuManager::Sound);
  f.Method("Music", &MenuManager::Music);
  f.Method("Settingback", &MenuManager::Settingback);
  f.Method("Playweapon", &MenuManager::Playweapon);
  f.Method("Nextveh", &MenuManager::Nextveh);
  f.Method("Previousveh", &MenuManager::Previousveh);
  f.Method("Selectweapon", &MenuManager::Selectweapon);
  f.Method("Buyweapon", &MenuManager::Buyweapon);
  f.Method("PlayLevel", &MenuManager::PlayLevel);
  f.Method("SelectLevel", &MenuManager::SelectLevel);
  f.Method("ShowPrivacypolicy", &MenuManager::ShowPrivacypolicy);
  f.Method("AgreePrivacypolicy", &MenuManager::AgreePrivacypolicy);
  f.Method("DisAgreePrivacypolicy", &MenuManager::DisAgreePrivacypolicy);
  f.Method("Rewards", &MenuManager::Rewards);
  f.Method("Exit", &MenuManager::Exit);
  f.Method("InstallApp", &MenuManager::InstallApp);
  f.Method("Exityes", &MenuManager::Exityes);
  f.Method("ExitNo", &MenuManager::ExitNo);
  f.Method("Back", &MenuManager::Back);
  f.Method("Gunstatus", &MenuManager::Gunstatus);
  f.Method("Loadscene", &MenuManager::Loadscene);
  f.Method("CloseNotice", &MenuManager::CloseNotice);
}

namespace {

// References the scene leaves unset are skipped, so callers need not test them.
void setActive(const engine::Ref<engine::GameObject>& g, bool active) {
  if (g) g->SetActive(active);
}

void setText(const engine::Ref<engine::UIText>& t, const std::string& s) {
  if (t) t->text = s;
}

}  // namespace

// Asks whether the panel is active in the hierarchy, so a panel under an inactive parent counts as
// hidden. An index past the list throws, here and in showPanel.
bool MenuManager::showing(int panel) const {
  const ObjectRef& p = Panels.at(static_cast<size_t>(panel));
  return p && p->activeInHierarchy();
}

void MenuManager::showPanel(int panel, bool on) { setActive(Panels.at(static_cast<size_t>(panel)), on); }

// The click sound comes from the audio source on Soundobj, the object the sound setting switches.
// Without the object or the source the button still does its work.
void MenuManager::click() {
  if (!Soundobj) return;
  if (auto* source = Soundobj->GetComponent<engine::AudioSource>()) source->Play();
}

// Writes the stored level and the one after it into the first child of the first two entries: a
// stored level of 4 gives "5" and "6". The sum is made in long long because the largest int plus
// one would overflow.
void MenuManager::writeLevelLabels() {
  // Shown one-based; the stored level is zero-based. Levels past the list have no label to write.
  const long long level = StoredLevel();
  for (size_t i = 0; i < 2 && i < Levels.size(); ++i) {
    if (!Levels[i] || Levels[i]->transform().childCount() == 0) continue;
    if (auto* label = Levels[i]->transform().GetChild(0)->gameObject().GetComponent<engine::UIText>())
      label->text = std::to_string(level + 1 + static_cast<long long>(i));
  }
}

void MenuManager::Start() {
  // Without a folder for the store (no home, a read-only disk) a player is told before playing.
  setActive(ProgressNotKept, !gameObject().world().prefs().persistent());
  // Declining stores nothing, so the panel opens again each time the menu starts until the player
  // agrees.
  if (progress::Read(progress::PrivacyPolicy) == 0) showPanel(6, true);
  setText(Coinstext, std::to_string(progress::Read(progress::Coins)));
  setText(Killstext, std::to_string(progress::Read(progress::TotalKills)));
  // The selection indexes the shop's lists; one the game never wrote shows the first aircraft.
  std::string problem;
  // The smaller of the two sizes is the limit because Gunindex is used on both lists, for the
  // model and for the price.
  Gunindex = StoredAircraft(std::min(Guns.size(), Gunprice.size()), &problem);
  if (!problem.empty()) gameObject().world().log.write(problem);
  // The first aircraft needs no purchase. This comes before the Gunstatus call below, which reads
  // the ownership to choose between the buy and select buttons.
  if (Gunindex == 0) progress::WriteOwned(0, 1);
  // Only 0 and 1 change anything here, and the same goes for music. Another stored value leaves
  // the objects as the scene has them.
  const int sound = progress::Read(progress::Sound);
  if (sound == 1) showSound(true);
  if (sound == 0) showSound(false);
  const int music = progress::Read(progress::Music);
  if (music == 1) setActive(Musicobj, true);
  if (music == 0) setActive(Musicobj, false);
  writeLevelLabels();
  // The level scene's Next sets this flag to send the player straight to the level select. It is
  // cleared first, so the following menu start opens on the main panel again.
  if (progress::Read(progress::Gotolevels) == 1) {
    progress::Write(progress::Gotolevels, 0);
    showPanel(0, false);
    showPanel(2, true);
    // The shop is not open yet, but Back from the level select opens it without choosing an
    // aircraft or refreshing the specs, so both are prepared here.
    setActive(Guns.at(static_cast<size_t>(Gunindex)), true);
    Gunstatus();
  }
}

void MenuManager::InstallApp() { engine::Application::Install(); }

void MenuManager::Update() {
  // A browser offers installing only at times of its choosing (and never again once installed).
  const bool canInstall = engine::Application::CanInstall();
  // Compared first, so the object is switched only when the answer changes and not on every frame.
  if (InstallOffer && InstallOffer->activeSelf() != canInstall) setActive(InstallOffer, canInstall);
  // A level that could not be loaded leaves this scene running: back to the level select, and say
  // why instead of showing the loading bar for ever.
  const std::string& failed = gameObject().world().scenes().failedLoad();
  // The flag ties the failure to a load this menu asked for. Clearing it makes one notice per
  // request, even if the failure text stays set on later frames.
  if (levelRequested_ && !failed.empty()) {
    levelRequested_ = false;
    showPanel(4, false);
    showPanel(2, true);
    loadFailure_.show(gameObject(), failed);
  }
  if (engine::Input::GetKeyDown("Escape")) {
    if (loadFailure_.showing()) loadFailure_.close();  // the notice is on top: it goes first
    else Back();
  }
  // The stored reward is looked at only while a video asked for here is pending. 1 pays, 2 ends
  // the wait without paying, and anything else keeps waiting.
  if (!Video) return;
  const int reward = progress::Read(progress::Reward);
  if (reward == 1) {
    // The reward and the taking of it are one save: a crash neither loses it nor pays it twice.
    progress::Together([&] {
      // Rewrd holds what the video was watched for: 1 moves the stored level on by one, 0 adds 500
      // coins. Any other value pays nothing, but the reward is still used up.
      if (Rewrd == 1) progress::Write(progress::Level, StoredLevel() + 1);
      else if (Rewrd == 0) progress::Add(progress::Coins, 500);
      progress::Write(progress::Reward, 0);
    });
    if (Rewrd == 1) writeLevelLabels();
    else if (Rewrd == 0) setText(Coinstext, std::to_string(progress::Read(progress::Coins)));
    Video = false;
  } else if (reward == 2) {
    // Reset here too, or the next video would be answered at once by this old result.
    progress::Write(progress::Reward, 0);
    Video = false;
  }
}

// Only records the request; Update pays when the result arrives. A second call before then
// replaces the kind of reward, because there is one Rewrd for all requests.
void MenuManager::Rewards(int rwwd) {
  showRewardedVideo();
  Video = true;
  Rewrd = rwwd;
}

// Opens the shop on the current aircraft. The models and AnimCamera swap roles: Weapons is on and
// the camera off while panel 1 is open, and Back restores the reverse.
void MenuManager::Play() {
  click();
  showPanel(0, false);
  showPanel(1, true);
  setActive(Weapons, true);
  gameObject().world().log.write("hello");
  setActive(Guns.at(static_cast<size_t>(Gunindex)), true);
  setActive(AnimCamera, false);
  Gunstatus();
}

// Goes on to the level select without storing the aircraft on show; that takes Selectweapon.
void MenuManager::Playweapon() {
  click();
  showPanel(1, false);
  showPanel(2, true);
  setActive(Weapons, false);
  setActive(AnimCamera, true);
}

void MenuManager::Setting() {
  // Panel 1 itself stays active under the settings, and that is how Settingback knows to bring the
  // models back.
  if (showing(1)) setActive(Weapons, false);
  click();
  showPanel(5, true);
}

void MenuManager::Settingback() {
  click();
  showPanel(5, false);
  if (showing(1)) setActive(Weapons, true);
}

void MenuManager::showSound(bool on) {
  // SoundsImage needs two sprites, on first and off second, once the button has an image; a
  // shorter list throws.
  if (auto* image = Soundbtn ? Soundbtn->GetComponent<engine::UIImage>() : nullptr) image->sprite = SoundsImage.at(on ? 0 : 1);
  setActive(Soundobj, on);
}

void MenuManager::Sound() {
  click();
  // Anything but 1 counts as off, so a stored value outside 0 and 1 turns the sound on. Music
  // follows the same rule.
  const bool on = progress::Read(progress::Sound) != 1;
  progress::Write(progress::Sound, on ? 1 : 0);
  showSound(on);
}

void MenuManager::Music() {
  click();
  const bool on = progress::Read(progress::Music) != 1;
  progress::Write(progress::Music, on ? 1 : 0);
  setActive(Musicobj, on);
}

void MenuManager::ShowPrivacypolicy() { showPanel(6, true); }

void MenuManager::AgreePrivacypolicy() {
  progress::Write(progress::PrivacyPolicy, 1);
  showPanel(6, false);
}

void MenuManager::DisAgreePrivacypolicy() { showPanel(6, false); }

// The quit prompt asks for no interstitial: app stores' ad policies forbid ads on the way out.
void MenuManager::Exit() { showPanel(3, true); }

void MenuManager::Exityes() { engine::Application::Quit(); }

void MenuManager::ExitNo() { showPanel(3, false); }

// The member pointer picks the link, so RateUs and More share this path. The links are loaded on
// each press; a problem is logged, and an empty link opens nothing.
void MenuManager::openStorePage(std::string StoreLinks::*page) {
  click();
  std::string problem;
  StoreLinks links = StoreLinks::Load(gameObject().world().scenes().assetDir(), &problem);
  if (!problem.empty()) gameObject().world().log.write(problem);
  if (!(links.*page).empty()) engine::Application::OpenURL(links.*page);
}

void MenuManager::RateUs() { openStorePage(&StoreLinks::game); }

void MenuManager::More() { openStorePage(&StoreLinks::maker); }

void MenuManager::Back() {
  if (showing(0)) {
    Exit();
  } else if (showing(1)) {
    // Undoes Play: the main panel returns with the models off and AnimCamera on.
    showPanel(1, false);
    showPanel(0, true);
    setActive(Weapons, false);
    setActive(AnimCamera, true);
  } else if (showing(2)) {
    // Undoes Playweapon. Gunindex has not changed in between, so the same aircraft is still on
    // show.
    showPanel(2, false);
    showPanel(1, true);
    setActive(Weapons, true);
    setActive(AnimCamera, false);
  } else if (showing(3)) {
    ExitNo();
  }
}

// Steps round the list: with three aircraft, 0, 1, 2 and then 0 again. The old model goes off
// before the index moves, since afterwards nothing remembers which one was on.
void MenuManager::Nextveh() {
  click();
  setActive(Guns.at(static_cast<size_t>(Gunindex)), false);
  if (Gunindex < static_cast<int>(Guns.size()) - 1)
    ++Gunindex;
  else
    Gunindex = 0;
  setActive(Guns.at(static_cast<size_t>(Gunindex)), true);
  Gunstatus();
}

void MenuManager::Previousveh() {
  click();
  setActive(Guns.at(static_cast<size_t>(Gunindex)), false);
  // Going back from 0 lands on the last aircraft, index 2 of three.
  if (Gunindex > 0)
    --Gunindex;
  else
    Gunindex = static_cast<int>(Guns.size()) - 1;
  setActive(Guns.at(static_cast<size_t>(Gunindex)), true);
  Gunstatus();
}

// Brings the shop in line with Gunindex, so it has to run after each change of the index or of
// ownership. The bars show the place in the list, not figures of the aircraft: with three, they
// fill to 0.3333333, 0.6666667 and 1.
void MenuManager::Gunstatus() {
  const float f = static_cast<float>(Gunindex + 1) / static_cast<float>(Guns.size());
  char value[32];
  std::snprintf(value, sizeof value, "%.7g", static_cast<double>(f));
  gameObject().world().log.write("index : " + std::to_string(Gunindex) + " guns " + std::to_string(Guns.size()) +
                                 " valu " + value);
  for (auto& bar : Weaponsspecs)
    if (bar) bar->value = f;
  if (progress::ReadOwned(Gunindex) == 1) {
    setActive(Buybtn, false);
    setActive(Selectbtn, true);
  } else {
    setActive(Buybtn, true);
    setActive(Selectbtn, false);
    // Written only for an aircraft not yet owned; otherwise the text keeps the last price.
    setText(Gunpricetext, std::to_string(Gunprice.at(static_cast<size_t>(Gunindex))));
  }
  setText(magstext, std::to_string(progress::ReadAmmo(Gunindex)));
}

void MenuManager::Buyweapon() {
  click();
  const int price = Gunprice.at(static_cast<size_t>(Gunindex));
  const int coins = progress::Read(progress::Coins);
  // A balance equal to the price is enough and leaves 0 coins.
  if (coins < price) return;
  // Payment and ownership are saved as one, so coins cannot be lost without the aircraft or the
  // aircraft gained for nothing.
  progress::Together([&] {
    progress::Write(progress::Coins, coins - price);
    progress::WriteOwned(Gunindex, 1);
  });
  setText(Coinstext, std::to_string(progress::Read(progress::Coins)));
  // Swaps the buy button for the select button. Buying does not select the aircraft.
  Gunstatus();
}

void MenuManager::Selectweapon() {
  click();
  progress::Write(progress::Weapon, Gunindex);
  gameObject().world().log.write(std::to_string(progress::Read(progress::Weapon)));
}

// Takes down an old failure notice and puts the loading panel up one second before the load
// begins. If the load fails, Update swaps panels 4 and 2 back.
void MenuManager::PlayLevel() {
  click();
  loadFailure_.close();
  showPanel(4, true);
  showPanel(2, false);
  Invoke("Loadscene", 1);
  showInterstitial();
}

// The level number is not a choice: the level scene always plays the stored level.
void MenuManager::SelectLevel(int) { PlayLevel(); }

void MenuManager::Loadscene() {
  // The level has build index 1. Its way back loads its own index minus one, so the menu has to
  // sit right before it in the build list.
  engine::SceneManager::LoadScene(1);
  levelRequested_ = true;
}

void MenuManager::CloseNotice() {
  click();
  loadFailure_.close();
}

// The run's advertising manager, from the menu scene; without one (a level started on its own)
// there are no ads and the flow goes on as if none were ready.
void MenuManager::showInterstitial() {
  if (AdBreaks* ads = AdBreaks::Current()) ads->ShowInterstitial();
}
// Nothing is returned here: the outcome is read from progress::Reward, which Update polls while
// Video is set.
void MenuManager::showRewardedVideo() { AdBreaks::RequestRewardedVideo(); }

CORVANE_COMPONENT(MenuManager)
