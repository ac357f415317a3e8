// The whole game loop end to end: the executable, headless on a fresh data directory, played by an
// input script that presses buttons by name (and by the chase bot where a fight must be won). The
// results are read from the run's report: the saved keys and the texts that show at the end.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/AssetPaths.h"
#include "support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

class ScriptedLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("corvane-loop-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::string script(const std::string& name) {
    return (fs::path(CORVANE_ASSET_DIR) / ".." / "tests" / "game" / "scripts" / name).lexically_normal().string();
  }
  /// Runs the game with these arguments on this test's data directory; returns the exit code.
  int corvane(const std::string& args) {
    auto r = testing_support::RunCommand(std::string(CORVANE_BINARY) + " " + args + " --data-dir " +
                                         (dir / "data").string() + " 2>&1");
    output = std::move(r.out);
    return r.code;
  }
  /// Plays a script headless and returns the report.
  nlohmann::json play(const std::string& scriptFile, double seconds, const std::string& extra = "") {
    fs::path report = dir / "report.json";
    int code = corvane("--headless --seed 5 --seconds " + std::to_string(seconds) + " --input " + scriptFile + " " +
                       extra + " --report " + report.string());
    EXPECT_EQ(code, 0) << output;
    std::ifstream f(report);
    std::stringstream ss;
    ss << f.rdbuf();
    return nlohmann::json::parse(ss.str(), nullptr, false);
  }
  /// The script without its lines that press `button` (to stop on the screen before it).
  std::string without(const std::string& scriptFile, const std::string& button) {
    std::ifstream in(scriptFile);
    fs::path out = dir / ("until-" + button + ".jsonl");
    std::ofstream o(out);
    for (std::string line; std::getline(in, line);)
      if (line.find("\"press\": \"" + button + "\"") == std::string::npos) o << line << '\n';
    return out.string();
  }

  fs::path dir;
  std::string output;
};

// Agree, Play, Select, Continue, Play level, Start; the bot wins the first level; Next.
TEST_F(ScriptedLoop, FirstLevelWonByTheBotPaysAndNextOpensTheLevelSelect) {
  const std::string loop = script("loop_complete.jsonl");
  // The script closes the interstitial of the completion, which the frequency caps would hold back.
  const std::string args = "--bot chase --ads interstitial_gap=0,first_interstitial=0";
  nlohmann::json r = play(loop, 260, args);
  const auto& prefs = r["prefs"];
  EXPECT_EQ(prefs.value("Level", 0), 1);
  EXPECT_EQ(prefs.value("Coins", 0), 50);
  EXPECT_EQ(prefs.value("TotalKills", 0), 1);
  EXPECT_EQ(prefs.value("weapon0", 0), 1);
  EXPECT_EQ(prefs.value("Gotolevels", -1), 0);
  EXPECT_EQ(r["scene"], "menu");
  EXPECT_EQ(r["ui"].value("Title", ""), "SELECT LEVEL");
  EXPECT_EQ(r["ui"].value("Label", ""), "2") << "the level card shows the next level";

  // The same run, stopped on the complete panel instead of pressing Next.
  fs::remove_all(dir / "data");
  nlohmann::json done = play(without(loop, "Next"), 260, args);
  EXPECT_EQ(done["scene"], "level");
  EXPECT_EQ(done["ui"].value("Title", ""), "MISSION COMPLETE");
  EXPECT_EQ(done["ui"].value("Result", "").rfind("Enemies Killed : 1", 0), 0u) << done["ui"].dump();
}

// Shot down at level 0 (a dive into the ground), the rewarded video watched to the end: the level
// reloads. With no kills to carry it goes through the loading wait and the start button again (the
// second Start press). Shot down again, skipped: the mission fails and pays for its kills.
TEST_F(ScriptedLoop, SaveLifeWatchedReloadsTheLevelAndASkipFailsIt) {
  nlohmann::json r = play(script("loop_savelife.jsonl"), 120);
  EXPECT_EQ(r["scene"], "level");
  EXPECT_EQ(r["stats"]["deaths_by_tag"].value("Player", 0), 2);
  EXPECT_EQ(r["ads"]["rewards"].value("rewarded_video", 0), 1) << "watched to the end";
  EXPECT_EQ(r["ui"].value("Title", ""), "MISSION FAILED");
  EXPECT_EQ(r["ui"].value("Result", ""), "Enemies Killed : 0 \nTotal Coins : 0 \nTotal Enemies Killed : 0 \nTotal Coins : 0");
  const auto& prefs = r["prefs"];
  EXPECT_EQ(prefs.value("Level", 0), 0);
  EXPECT_EQ(prefs.value("Enemykilled", -1), 0);
  EXPECT_EQ(prefs.value("Coins", -1), 0);
}

TEST_F(ScriptedLoop, BuyingTheSecondAircraftAtItsPriceFliesItNext) {
  ASSERT_EQ(corvane("prefs set Coins 1500"), 0) << output;
  nlohmann::json r = play(script("loop_buy.jsonl"), 20);
  const auto& prefs = r["prefs"];
  EXPECT_EQ(prefs.value("Coins", -1), 0);
  EXPECT_EQ(prefs.value("weapon1", 0), 1);
  EXPECT_EQ(prefs.value("weapon", 0), 1);  // pressed on the Select button, which only shows once owned
  EXPECT_EQ(r["scene"], "level");
  EXPECT_EQ(r["player"].value("hp", 0), 2000);
  // The fire button's caption names the weapon selected, the cannon at the start.
  EXPECT_EQ(r["ui"].value("Weapons", ""), "CANNON");
}

}  // namespace
