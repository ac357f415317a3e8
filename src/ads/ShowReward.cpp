/*
 * Polls saved progress every frame and shows what it finds in one label; a reward outcome
 * overwrites the initialisation notice if both arrive in the same frame.
 */
#include "ads/ShowReward.h"

#include "engine/core/Registry.h"
#include "progress/SavedProgress.h"

void ShowReward::Reflect(engine::Fields<ShowReward>& f) {
  f.Field("Result", &ShowReward::Result);
  f.Method("ClearText", &ShowReward::ClearText);
}

void ShowReward::Start() { Result->text = "Loaded"; }

void ShowReward::Update() {
  if (progress::Read(progress::ZarvoInitialized) == 1 && !sdkinitialize) {
    sdkinitialize = true;
    Result->text = "Sdk Initialized";
  }
  int reward = progress::Read(progress::Reward);
  if (reward == progress::reward::Rewarded) Result->text = "Congratulation you got your reward";
  else if (reward == progress::reward::FailedToPlay) Result->text = "Sorry! Video failed to load";
  else return;
  // Consumes the outcome; left in place, it would rewrite the text and schedule ClearText again on
  // every frame.
  progress::Write(progress::Reward, progress::reward::None);
  Invoke("ClearText", 10);
}

void ShowReward::ClearText() {}

CORVANE_COMPONENT(ShowReward)
