#pragma once
// The seam between the level and menu flow and the ads above them: the run's advertising manager
// registers here when it becomes the one instance, and the flow asks for its ads only through
// Current(), which is null without a live manager (a level started on its own has no ads).
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "progress/SavedProgress.h"

class AdBreaks {
 public:
  virtual ~AdBreaks() = default;

  /// The interstitial ad break; the outcome reaches the flow as the manager reports it.
  virtual void ShowInterstitial() = 0;
  /// A rewarded video; its outcome reaches the flow through the saved key "reward".
  virtual void showRewardedVideo() = 0;

  /// `owner` is the behaviour whose lifetime bounds the registration.
  static void Register(engine::Behaviour& owner, AdBreaks& breaks) {
    owner_ = &owner;
    breaks_ = &breaks;
  }
  /// The live advertising manager, or nullptr.
  static AdBreaks* Current() { return owner_ ? breaks_ : nullptr; }

  /// A rewarded video for the one who waits on "reward". Without a manager no video can play: the
  /// outcome is a failed video, as the manager reports one, so the wait ends instead of holding
  /// the offer (and the running game behind it) for ever.
  static void RequestRewardedVideo() {
    if (AdBreaks* ads = Current()) ads->showRewardedVideo();
    else progress::Write(progress::Reward, progress::reward::FailedToPlay);
  }

 private:
  static inline engine::Ref<engine::Behaviour> owner_;
  static inline AdBreaks* breaks_ = nullptr;
};
