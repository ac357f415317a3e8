#pragma once
// How the house ad network behaves: a data file (assets/ads/network.json) with a one-run override
// from the command line ("fill=1,latency=0.5,..."). Probabilities are 0 to 1, times in seconds of
// real time.
#include <string>

#include "engine/ads/AdTypes.h"

namespace engine::ads {

struct NetworkSettings {
  float fill = 1;          ///< chance that a load that did not fail finds a creative
  float latency = 0.5f;    ///< seconds from a request (or the initialisation) to its answer
  float loadFail = 0;      ///< chance that a load fails outright
  float playFail = 0;      ///< chance that a loaded rewarded video fails to play
  float video = 15;        ///< rewarded video length
  GdprApplies gdpr = GdprApplies::Yes;
  float closeAfter = 5;    ///< interstitial: seconds before its close control appears
  std::string rewardLabel = "Reward";
  float rewardAmount = 1;
  /// Interstitial frequency caps, in seconds of real time (0 turns a cap off). While capped the
  /// network answers interstitial loads and shows with "not ready".
  float interstitialGap = 90;    ///< at least this long from one interstitial's show to the next
  float firstInterstitial = 60;  ///< none this early in a session

  /// Reads a settings file; keys it leaves out keep their defaults. Throws std::runtime_error
  /// ("FILE: what was expected") on bad data.
  static NetworkSettings load(const std::string& path);
  /// Applies "key=value,key=value"; throws std::invalid_argument naming the bad part.
  void override(const std::string& overrides);
};

}  // namespace engine::ads
