#pragma once
// Per-build advertising configuration: the ad unit identifiers of both mobile platforms, the
// rewarded-video keywords and the customer identifier. Read from assets/ads/adunits.json, once
// per asset folder, so a build changes them without touching the manager.
#include <string>
#include <vector>

struct AdBuildConfig {
  struct Units {
    std::vector<std::string> banner, native, interstitial, rewardedVideo;
  };
  Units android, ios;
  std::string keywords;
  std::string customerId;
  std::string error;  ///< why the file could not be used; the lists are then empty

  /// Parses the file's text; `label` names it in the error.
  static AdBuildConfig parse(const std::string& text, const std::string& label);
  /// The configuration of the current world's asset folder.
  static const AdBuildConfig& current();
};
