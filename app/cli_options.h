#pragma once
// The `corvane` command line (the game; `corvane prefs …` is separate).
#include <optional>
#include <string>
#include <vector>

struct CliOptions {
  bool headless = false;
  bool help = false;
  bool version = false;
  bool probeWindow = false;
  bool fullscreen = false;
  bool unpaced = false;
  bool verbose = false;
  std::string scene = "0";
  bool sceneGiven = false;  ///< --scene was on the command line (else a recording's scene may start)
  std::optional<double> seconds;
  std::optional<unsigned long long> seed;
  std::string dataDir;
  std::string inputFile;
  std::string recordFile;  ///< --record: this run's input, written as an input script
  bool freeCamera = false;  ///< --free-camera: a free camera over the scene (and every scene loaded after)
  std::string bot;  ///< "chase" or "novice": a bot plays through the touch screen
  std::vector<std::string> traceNames;
  std::string traceOut;
  std::string reportFile;
  std::string screenshotFile;
  std::optional<double> screenshotAt;
  std::string assetDir;
  std::string adsOverride;  ///< "fill=1,latency=0.5,...": the ad network's settings for this run
  int rasterThreads = 0;  ///< 0: picked for paced play; -1: the GL driver's own count ("all")
  int screenWidth = 1280;
  int screenHeight = 720;
  float screenDensity = 0;
  int renderScale = -1;  ///< percent of the device's resolution for the 3D scene; 0 automatic; -1 the saved setting  ///< device pixels a point; 0: the display's, or 1 headless
  bool screenGiven = false;
};

/// Parses argv[1..]; throws std::invalid_argument with one line for the user on bad input.
CliOptions ParseCli(const std::vector<std::string>& args);
const char* CliUsage();
