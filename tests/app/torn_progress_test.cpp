// A completed mission saves the next level and its pay together: the process is killed at each of
// its disk syncs in turn (strace injects SIGKILL into the Nth fdatasync), and every store it leaves
// must hold all of the mission's keys as they were before or all as they are after.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/PrefsStore.h"

namespace fs = std::filesystem;

namespace {

int shell(const std::string& cmd) {
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Progress {
  int level, coins, kills;
  bool operator==(const Progress&) const = default;
};

Progress read(const fs::path& dataDir) {
  engine::PrefsStore store(dataDir.string(), [](const std::string&) {});
  return {store.getInt("Level", 0), store.getInt("Coins", 0), store.getInt("TotalKills", 0)};
}

std::string show(const Progress& p) {
  return "Level " + std::to_string(p.level) + ", Coins " + std::to_string(p.coins) + ", TotalKills " +
         std::to_string(p.kills);
}

class TornProgress : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("corvane-torn-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The level waits on its start button; the bot then flies the first mission (one kill).
    std::ofstream(dir / "start.jsonl") << "{\"t\": 12, \"press\": \"StartGame\", \"within\": 5}\n";
  }
  void TearDown() override { fs::remove_all(dir); }

  /// A fresh store before the mission: level 0, 100 coins, 10 kills.
  fs::path freshStore(const std::string& name) {
    const fs::path data = dir / name;
    fs::remove_all(data);
    engine::PrefsStore store(data.string(), [](const std::string&) {});
    store.setInt("Coins", 100);
    store.setInt("TotalKills", 10);
    return data;
  }
  std::string game(const fs::path& data, int seed) const {
    return std::string(CORVANE_BINARY) + " --headless --scene level --bot chase --seconds 80 --seed " +
           std::to_string(seed) + " --data-dir " + data.string() + " --input " + (dir / "start.jsonl").string() +
           " >/dev/null 2>&1";
  }
  fs::path dir;
};

// The leak checker of a sanitised build refuses to run under a tracer: off for the traced runs.
const std::string kTraced = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq ";

TEST_F(TornProgress, KillAtEveryDiskSyncOfACompletionLeavesNoTornStore) {
  ASSERT_EQ(shell("strace -o /dev/null true"), 0) << "strace is needed (tools/install-deps.sh installs it)";
  const Progress before{0, 100, 10};

  // A seed whose first mission the bot completes.
  int seed = 0;
  Progress after{};
  for (int s = 1; s <= 12 && !seed; ++s) {
    const fs::path data = freshStore("probe");
    ASSERT_EQ(shell(game(data, s)), 0);
    const Progress p = read(data);
    if (p.level == 1) {
      seed = s;
      after = p;
    }
  }
  ASSERT_NE(seed, 0) << "the bot completed no first mission in 12 seeds";
  EXPECT_EQ(after.coins, 100 + 50 * (after.kills - 10));

  const fs::path counted = dir / "syncs.txt";
  ASSERT_EQ(shell(kTraced + "-e trace=fdatasync -o " + counted.string() + " " + game(freshStore("count"), seed)), 0);
  int syncs = 0;
  {
    std::ifstream in(counted);
    for (std::string line; std::getline(in, line);) syncs += line.find("fdatasync(") != std::string::npos;
  }
  ASSERT_GT(syncs, 0);

  int torn = 0, asBefore = 0, asAfter = 0;
  for (int n = 1; n <= syncs; ++n) {
    const fs::path data = freshStore("kill" + std::to_string(n));
    shell(kTraced + "-o /dev/null -e trace=fdatasync -e inject=fdatasync:signal=KILL:when=" + std::to_string(n) +
          " " + game(data, seed));
    const Progress p = read(data);
    if (p == before) ++asBefore;
    else if (p == after) ++asAfter;
    else {
      ++torn;
      ADD_FAILURE() << "killed at sync " << n << " of " << syncs << ": " << show(p) << " (before: " << show(before)
                    << "; after: " << show(after) << ")";
    }
  }
  std::printf("kills at %d syncs: %d stores as before, %d as after, %d torn\n", syncs, asBefore, asAfter, torn);
  EXPECT_EQ(torn, 0);
  EXPECT_GT(asBefore, 0);
  EXPECT_GT(asAfter, 0);
}

}  // namespace
