// The ad lab driven by input scripts through the executable, as designers run it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetPaths.h"

namespace fs = std::filesystem;

namespace {
struct AdlabRun {
  int code;
  nlohmann::json report;
};

// Runs the game binary headless in its own process and returns its exit code with the parsed
// report. The ads string goes to the program unchanged as comma-separated key=value pairs; the
// script is a file name under tests/data.
AdlabRun runAdlab(const std::string& ads, const std::string& script, double seconds) {
  // The process id separates test processes running side by side, the random number separates runs
  // within one process.
  fs::path dir = fs::temp_directory_path() / ("adlab_" + std::to_string(::getpid()) + "_" + std::to_string(std::rand()));
  fs::create_directories(dir);
  fs::path report = dir / "r.json";
  std::string data = std::string(CORVANE_ASSET_DIR) + "/../tests/data/" + script;
  std::string cmd = std::string(CORVANE_BINARY) + " --headless --scene adlab --seconds " + std::to_string(seconds) +
                    " --data-dir " + dir.string() + " --ads " + ads + " --input " + data + " --report " +
                    report.string() + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  std::ifstream f(report);
  std::stringstream ss;
  ss << f.rdbuf();
  // The exit code is -1 when the process did not exit normally. Parsing runs with exceptions off,
  // so a missing or broken report gives a discarded JSON value instead of a throw here.
  AdlabRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, nlohmann::json::parse(ss.str(), nullptr, false)};
  // The report is already in memory, so the run's directory can go.
  fs::remove_all(dir);
  return r;
}
}  // namespace

TEST(AdlabScripts, RewardedVideoWatchedOutPaysAndThenFailsWhenPlayFailsAreForced) {
  AdlabRun ok = runAdlab("fill=1,latency=0.5,load_fail=0,play_fail=0,video=5,gdpr=1", "adlab_rewarded.jsonl", 12);
  ASSERT_EQ(ok.code, 0);
  EXPECT_EQ(ok.report["ads"]["shows"]["rewarded_video"], 1);
  EXPECT_EQ(ok.report["ads"]["rewards"]["rewarded_video"], 1);
  EXPECT_EQ(ok.report["ads"]["closes"]["rewarded_video"], 1);
  EXPECT_EQ(ok.report["prefs"]["reward"], 0);
  EXPECT_EQ(ok.report["ui"]["Notice"], "Congratulation you got your reward");

  // No video plays, so the script's CloseAd never shows: the run fails on that line.
  AdlabRun failed = runAdlab("play_fail=1,video=5", "adlab_rewarded.jsonl", 16);
  EXPECT_EQ(failed.code, 1);
  EXPECT_EQ(failed.report["ui"]["Notice"], "Sorry! Video failed to load");
  EXPECT_EQ(failed.report["prefs"]["reward"], 0);
}

TEST(AdlabScripts, InterstitialShowsWhilePausedAndClosesAfterItsCountdown) {
  AdlabRun r = runAdlab("close_after=3,interstitial_gap=0,first_interstitial=0", "adlab_interstitial.jsonl", 14);
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(r.report["ads"]["shows"]["interstitial"], 1);
  EXPECT_EQ(r.report["ads"]["closes"]["interstitial"], 1);
  // The run is asked for 14 seconds, so a game time below 5 shows that the clock stood still
  // during the pause and the ad's countdown did not need it.
  EXPECT_LT(r.report["game_time"].get<double>(), 5.0);  // paused from 4.5 s on
}
