// The executable end to end: headless runs, reports, traces and the exit code for bad data.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/AssetPaths.h"
#include "support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

using RunResult = testing_support::CommandResult;

RunResult run(const std::string& args, const std::string& env = "") {
  return testing_support::RunCommand(env + std::string(CORVANE_BINARY) + " " + args + " 2>&1");
}

// A file that can't be opened gives an empty string. Parsing that as JSON throws, so a report that
// was never written fails its test.
std::string slurp(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Each test gets its own directory, named after the process id and the test, so tests running side
// by side don't share files. The data directory lies inside it: runs within one test see each
// other's saved data, and other tests don't.
class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("corvane-cli-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string data() const { return "--data-dir " + (dir / "data").string(); }
  fs::path dir;
};

}  // namespace

// Five seconds at 60 frames per second give 300 frames, while physics runs on its own step at 50
// per second and gives 250 ticks.
TEST_F(Cli, SandboxReportCountsFramesAndPhysicsTicks) {
  fs::path report = dir / "r.json";
  RunResult r = run("--headless --scene sandbox --seconds 5 --seed 1 " + data() + " --report " + report.string());
  ASSERT_EQ(r.code, 0) << r.out;
  auto j = nlohmann::json::parse(slurp(report));
  EXPECT_EQ(j["frames"], 300);
  EXPECT_EQ(j["physics_ticks"], 250);
  EXPECT_NEAR(j["game_time"].get<double>(), 5.0, 1e-6);
  EXPECT_EQ(j["objects_by_tag"]["Enemy"], 2);
  EXPECT_TRUE(j.contains("log_counts"));
  EXPECT_TRUE(j["stats"].contains("damage_messages_by_tag"));
}

TEST_F(Cli, TracesRepeatByteForByteAndTheCrateComesToRest) {
  // A lambda that returns a value can't use ASSERT, which needs a void function, so a failed run
  // is only recorded here. The check for an empty trace below then stops the test.
  auto traced = [&](const std::string& name) {
    fs::path out = dir / name;
    RunResult r = run("--headless --scene sandbox --seconds 5 --seed 1 " + data() + " --trace Crate --trace-out " + out.string());
    EXPECT_EQ(r.code, 0) << r.out;
    return slurp(out);
  };
  std::string a = traced("a.jsonl"), b = traced("b.jsonl");
  // Two empty files would also compare equal, so this has to come before the comparison.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  std::istringstream lines(a);
  std::string line, first, last;
  int count = 0;
  while (std::getline(lines, line)) {
    if (first.empty()) first = line;
    last = line;
    ++count;
  }
  // The trace has one line per physics tick, 250 in 5 s, and not one per frame.
  EXPECT_EQ(count, 250);
  auto f = nlohmann::json::parse(first), l = nlohmann::json::parse(last);
  EXPECT_GT(f["pos"][1].get<double>(), 3.5);            // starts up in the air
  EXPECT_NEAR(l["pos"][1].get<double>(), 0.5, 0.05);    // half a crate above the ground
  EXPECT_NEAR(l["vel"][1].get<double>(), 0.0, 0.05);    // at rest
}

TEST_F(Cli, BadSceneDataExitsTwoWithOneLineNamingFileAndField) {
  fs::path scene = dir / "bad.json";
  // The field is misspelled on purpose: "mas" instead of "mass". The stream is a temporary that
  // closes at the end of the statement, so the file is complete before the program reads it.
  std::ofstream(scene) << R"({"objects":[{"name":"C","components":[{"type":"Rigidbody","fields":{"mas":3}}]}]})";
  RunResult r = run("--headless --seconds 1 " + data() + " --scene " + scene.string());
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find(scene.string()), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("/objects/0/components/0/fields/mas"), std::string::npos) << r.out;
  // Counting line breaks shows that the message is the whole output, with no further lines before
  // or after it.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

TEST_F(Cli, ABadAssetFileExitsTwoWithOneLineNamingIt) {
  // The range's player jet is that model: an emptied or missing file stops the start, with or
  // without a window, as bad scene data does.
  const fs::path assets = dir / "assets";
  fs::copy(CORVANE_ASSET_DIR, assets, fs::copy_options::recursive);
  const fs::path model = assets / "models/jet_falcon.glb";
  struct Case {
    const char* name;
    bool remove;
    const char* mode;
  };
  for (const Case& c : {Case{"emptied", false, "--headless"}, Case{"missing", true, "--headless"},
                        Case{"emptied, window", false, "--unpaced"}}) {
    SCOPED_TRACE(c.name);
    if (c.remove) fs::remove(model);
    else std::ofstream(model, std::ios::trunc);
    RunResult r = run(std::string(c.mode) + " --scene range --seconds 1 " + data() + " --assets " + assets.string(),
                      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find(model.string()), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  }
}

TEST_F(Cli, BadArgumentsExitTwo) {
  for (const char* args : {"--seconds abc", "--frobnicate", "--screen 12", "--seed -1", "--headless --screenshot x.png",
                           "--bot", "--bot dance"}) {
    RunResult r = run(std::string(args) + " " + data());
    EXPECT_EQ(r.code, 2) << args << ": " << r.out;
  }
  RunResult help = run("--help");
  EXPECT_EQ(help.code, 0);
  for (const char* key : {"interstitial_gap", "first_interstitial"}) EXPECT_NE(help.out.find(key), std::string::npos) << key;
  EXPECT_NE(help.out.find("--bot chase|novice"), std::string::npos) << help.out;
}

TEST_F(Cli, InputScriptErrorsNameTheLine) {
  fs::path script = dir / "in.jsonl";
  // The first line is valid and the second isn't, so the message must say 2. This shows that lines
  // are counted from 1 and that the good line is accepted.
  std::ofstream(script) << "{\"t\": 0.1, \"down\": {\"id\": 0, \"x\": 10, \"y\": 10}}\n{\"t\": 0.2, \"wiggle\": 1}\n";
  RunResult r = run("--headless --scene sandbox --seconds 1 " + data() + " --input " + script.string());
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("in.jsonl:2: unknown event 'wiggle'"), std::string::npos) << r.out;
}

TEST_F(Cli, PressWithNoButtonFailsTheRunNamingTheLine) {
  fs::path script = dir / "press.jsonl";
  // Both lines are well formed, so the script loads and the failure comes only during play, when
  // no such button turns up within 0.3 s of the press. That is why the exit code is 1 here and not
  // the 2 of unreadable input.
  std::ofstream(script) << "{\"t\": 0.1, \"key\": \"A\"}\n{\"t\": 0.2, \"press\": \"StartGame\", \"within\": 0.3}\n";
  fs::path report = dir / "r.json";
  RunResult r = run("--headless --scene sandbox --seconds 2 " + data() + " --input " + script.string() +
                    " --report " + report.string());
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("press.jsonl:2: press: no button 'StartGame'"), std::string::npos) << r.out;
  EXPECT_TRUE(nlohmann::json::parse(slurp(report)).contains("ui"));  // the report still tells what showed
}

TEST_F(Cli, ChaseBotFightsInTheDogfightAndReportsTheFight) {
  fs::path report = dir / "r.json";
  RunResult r = run("--headless --scene dogfight --seconds 40 --seed 3 --bot chase " + data() + " --report " +
                    report.string());
  ASSERT_EQ(r.code, 0) << r.out;
  auto j = nlohmann::json::parse(slurp(report));
  const auto& stats = j["stats"];
  // It fired: rounds hit enemies or the ground, and the report carries the fight's figures.
  EXPECT_GT(stats["damage_messages_by_tag"].value("Enemy", 0) + stats["damage_messages_by_tag"].value("Scene", 0), 0);
  EXPECT_TRUE(stats.contains("kills_by_player"));
  EXPECT_TRUE(stats["first_damage_time_by_tag"].is_object());
}

TEST_F(Cli, DemoMenuButtonsEachLoadASceneThatRuns20SecondsAndReturns) {
  // From the demo menu: a fight, 20 s of it, Escape, the pause screen's "Main menu", and the next.
  const std::pair<const char*, double> fights[] = {{"Classic", 0.5}, {"Modern", 22.0}, {"Invasion", 43.5}, {"Star Fighter", 65.0}};
  std::ofstream script(dir / "demo.jsonl");
  for (auto [caption, t] : fights) {
    script << R"({"t": )" << t << R"(, "press": ")" << caption << R"(", "within": 2})" << '\n';
    script << R"({"t": )" << t + 20.5 << R"(, "key": "Escape"})" << '\n';
    script << R"({"t": )" << t + 20.6 << R"(, "press": "Main menu", "within": 2})" << '\n';
  }
  // Unlike the temporaries in the other tests, this stream has a name and would stay open, so it
  // must be closed to get its last lines into the file before the program starts.
  script.close();
  fs::path report = dir / "r.json";
  RunResult r = run("--headless --scene Mainmenu --seconds 87 --seed 3 --input " + (dir / "demo.jsonl").string() + " " +
                    data() + " --report " + report.string());
  // Every press found its button, so every scene showed its HUD shell and the menu came back.
  ASSERT_EQ(r.code, 0) << r.out;
  auto j = nlohmann::json::parse(slurp(report));
  // Ending in the menu shows that the last return worked as well. A log line counts as an error
  // only when it begins with ERROR, which is what the search limited to position 0 tests.
  EXPECT_EQ(j["scene"], "Mainmenu");
  for (auto& [line, count] : j["log_counts"].items()) EXPECT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
}

TEST_F(Cli, OddDataEndsInOneLineOrAReportNeverInALibraryAbort) {
  // A build index past any list, once the bare "stoul".
  RunResult r = run("--headless --seconds 1 " + data() + " --scene 99999999999999999999");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("no scene at build index '99999999999999999999'"), std::string::npos) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  // Saved keys that are not UTF-8 once aborted the report at exit.
  ASSERT_EQ(run("prefs set \"$(printf 'k\\377')\" 1 " + data()).code, 0);
  // The key saved above ends in the byte 0xFF, which never occurs in valid UTF-8, and the JSON
  // library by default refuses to write such text. The report must come out all the same and still
  // list that one entry.
  fs::path report = dir / "r.json";
  r = run("--headless --scene sandbox --seconds 0.1 " + data() + " --report " + report.string());
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(nlohmann::json::parse(slurp(report))["prefs"].size(), 1u);
}

TEST_F(Cli, ABadControlsFileEndsAWindowedRunInOneLineNamingIt) {
  // The player's copy in the data folder is read before the window opens; headless runs have no
  // keyboard or controller to map and never read it.
  fs::create_directories(dir / "data");
  const fs::path controls = dir / "data" / "controls.json";
  std::ofstream(controls) << R"({"Fire": ["Spcae"]})";
  RunResult r = run("--seconds 1 " + data(), "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ");
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out.rfind("corvane: " + controls.string() + ": /Fire/0: 'Spcae'", 0), 0u) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  EXPECT_EQ(run("--headless --seconds 0.1 " + data()).code, 0);
}

TEST_F(Cli, AWindowedStartReportsABadSceneAndPlaysAsHeadless) {
  // A scene that will not load ends a windowed run with its one line and code 2, as headless, and
  // one that loads plays as headless does.
  // The GL driver leaves its own allocations at exit, which a leak check would count as ours.
  auto runWindowed = [](const std::string& args) {
    return run(args, "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ");
  };
  RunResult bad = runWindowed("--seconds 1 " + data() + " --scene 99999999999999999999");
  EXPECT_EQ(bad.code, 2);
  EXPECT_EQ(bad.out.rfind("corvane: ", 0), 0u) << bad.out;
  EXPECT_NE(bad.out.find("no scene at build index '99999999999999999999'"), std::string::npos) << bad.out;
  EXPECT_EQ(std::count(bad.out.begin(), bad.out.end(), '\n'), 1) << bad.out;

  fs::path windowed = dir / "w.json", headless = dir / "h.json";
  ASSERT_EQ(runWindowed("--scene range --seconds 0.5 --seed 2 " + data() + " --report " + windowed.string()).code, 0);
  ASSERT_EQ(run("--headless --scene range --seconds 0.5 --seed 2 " + data() + " --report " + headless.string()).code, 0);
  auto w = nlohmann::json::parse(slurp(windowed)), h = nlohmann::json::parse(slurp(headless));
  EXPECT_EQ(w["scene"], "range");
  for (const char* key : {"frames", "physics_ticks", "objects_by_tag", "objects_created", "ui", "sounds_played", "log_counts"})
    EXPECT_EQ(w[key], h[key]) << key;
  EXPECT_GT(w["first_frame_ms"].get<double>(), 0.0);
}
