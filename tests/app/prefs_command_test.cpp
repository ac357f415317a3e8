/*
 * Runs the prefs command in-process with string streams in place of the terminal, and checks its
 * exit code, standard output and error text separately. The fixture gives each test its own data
 * directory, and its run helper puts that path into the argument list and returns an Outcome.
 * Calls within a test share state only through the store in that directory, so their order
 * matters: a get sees what earlier sets left and what a reset removed. The tests expect 0 for
 * success, 1 for a key that is not stored or an unusable directory, and 2 for bad arguments.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "prefs_command.h"

namespace fs = std::filesystem;

namespace {

// The two streams stay apart so that a test can require one to be empty while it matches the
// other.
struct Outcome {
  int code;
  std::string out;
  std::string err;
};

class PrefsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id plus test name keeps test processes running at the same time out of each other's
    // stores.
    dir_ = fs::path(::testing::TempDir()) /
           ("corvane-prefs-cmd-" + std::to_string(getpid()) + "-" + info->name());
    // Clears leftovers but does not create the directory: the bad-argument test relies on it being
    // absent unless a command makes it.
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  /// Runs the command; every word "DIR" stands for this test's data directory.
  Outcome run(std::vector<std::string> args) {
    // Only a whole argument equal to DIR is replaced, so a path below the directory has to be
    // built by the test itself.
    std::replace(args.begin(), args.end(), std::string("DIR"), dir_.string());
    std::ostringstream out, err;
    const int code = runPrefsCommand(args, out, err);
    return {code, out.str(), err.str()};
  }

  fs::path dir_;
};

TEST_F(PrefsCommandTest, SetGetListReset) {
  // Applied in order, so the second Coins value wins, and "007" is stored as the number 7. The
  // long values are the two ends of the 32-bit int range, and "-3" shows that a leading minus is
  // not taken for an option.
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"weapon", "-3"}, {"Coins", "500"}, {"Level", "2147483647"}, {"x", "-2147483648"}, {"Coins", "007"}}) {
    const Outcome r = run({"set", key, value, "--data-dir", "DIR"});
    EXPECT_EQ(r.code, 0) << key << ": " << r.err;
    EXPECT_EQ(r.out + r.err, "");
  }
  EXPECT_EQ(run({"--data-dir", "DIR", "get", "Coins"}).out, "7\n");  // the option may come first
  EXPECT_EQ(run({"get", "weapon", "--data-dir", "DIR"}).out, "-3\n");

  Outcome list = run({"list", "--data-dir", "DIR"});
  EXPECT_EQ(list.code, 0);
  // These two lines close the listing both before and after the reset; storing plain "weapon" does
  // not remove the weaponN line.
  const std::string families =
      "weaponN=0 (default for every aircraft N not listed)\nAmmoN=2 (default for every aircraft N not listed)\n";
  // Stored keys sort with capitals before lower case. A key that is stored drops out of the
  // defaults below, so Coins, Level and weapon each appear once.
  EXPECT_EQ(list.out, "Coins=7\nLevel=2147483647\nweapon=-3\nx=-2147483648\n"
                      "TotalKills=0 (default)\nSound=1 (default)\nMusic=1 (default)\nSteering=-1 (default)\nprivacypolicy=0 (default)\n"
                      "ZarvoInitialized=0 (default)\nGotolevels=0 (default)\nEnemykilled=0 (default)\nreward=0 (default)\n" +
                          families);

  EXPECT_EQ(run({"reset", "--data-dir", "DIR"}).code, 0);
  list = run({"list", "--data-dir", "DIR"});
  EXPECT_EQ(list.code, 0);
  EXPECT_EQ(list.out, "Coins=0 (default)\nTotalKills=0 (default)\nLevel=0 (default)\nweapon=0 (default)\nSound=1 (default)\n"
                      "Music=1 (default)\nSteering=-1 (default)\nprivacypolicy=0 (default)\nZarvoInitialized=0 (default)\nGotolevels=0 (default)\n"
                      "Enemykilled=0 (default)\nreward=0 (default)\n" +
                          families);

  // The listing above shows a default of 0 for Coins, yet get fails: it answers only for stored
  // keys.
  const Outcome missing = run({"get", "Coins", "--data-dir", "DIR"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "prefs: no key 'Coins'\n");
}

TEST_F(PrefsCommandTest, KeysWithControlCharactersListOnOneLineEach) {
  ASSERT_EQ(run({"set", "two\nlines", "1", "--data-dir", "DIR"}).code, 0);
  ASSERT_EQ(run({"set", "red\x1b[31m", "2", "--data-dir", "DIR"}).code, 0);
  // Stored keys come first, in key order; the game's defaults follow.
  EXPECT_EQ(run({"list", "--data-dir", "DIR"}).out.rfind("red\\x1b[31m=2\ntwo\\nlines=1\n", 0), 0u);
  EXPECT_EQ(run({"get", "two\nlines", "--data-dir", "DIR"}).out, "1\n");  // the key itself is unchanged
  // The error line escapes the key just as the listing does.
  EXPECT_EQ(run({"get", "no\x1b[2J", "--data-dir", "DIR"}).err, "prefs: no key 'no\\x1b[2J'\n");
}

TEST_F(PrefsCommandTest, BadArgumentsExitTwoWithOneLineAndChangeNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"--data-dir", "DIR"}, "missing command"},
      {{"bogus", "--data-dir", "DIR"}, "unknown command 'bogus'"},
      {{"get", "--data-dir", "DIR"}, "wrong number of arguments for 'get'"},
      {{"get", "a", "b", "--data-dir", "DIR"}, "wrong number of arguments for 'get'"},
      {{"set", "k", "--data-dir", "DIR"}, "wrong number of arguments for 'set'"},
      {{"set", "k", "1", "2", "--data-dir", "DIR"}, "wrong number of arguments for 'set'"},
      {{"list", "x", "--data-dir", "DIR"}, "wrong number of arguments for 'list'"},
      {{"reset", "all", "--data-dir", "DIR"}, "wrong number of arguments for 'reset'"},
      {{"list", "--verbose", "--data-dir", "DIR"}, "unknown option '--verbose'"},
      {{"list", "--data-dir"}, "--data-dir needs a directory"},
      {{"list", "--data-dir", "DIR", "--data-dir", "DIR"}, "--data-dir given twice"},
      {{"set", "k", "12abc", "--data-dir", "DIR"}, "VALUE '12abc' is not a whole number"},
      {{"set", "k", "2147483648", "--data-dir", "DIR"}, "VALUE '2147483648'"},
      {{"set", "k", "-2147483649", "--data-dir", "DIR"}, "VALUE '-2147483649'"},
      {{"set", "k", "99999999999999999999", "--data-dir", "DIR"}, "VALUE '99999999999999999999'"},
      {{"set", "k", "", "--data-dir", "DIR"}, "VALUE ''"},
      {{"set", "k", " 5", "--data-dir", "DIR"}, "VALUE ' 5'"},
      {{"set", "k", "5 ", "--data-dir", "DIR"}, "VALUE '5 '"},
      {{"set", "k", "+5", "--data-dir", "DIR"}, "VALUE '+5'"},
      {{"set", "k", "0x10", "--data-dir", "DIR"}, "VALUE '0x10'"},
      {{"set", "k", "1.5", "--data-dir", "DIR"}, "VALUE '1.5'"},
      {{"set", "k", "-", "--data-dir", "DIR"}, "VALUE '-'"},
  };
  // All cases share one directory, so a write by any of them would show in the check after the
  // loop.
  for (const Case& c : cases) {
    const Outcome r = run(c.args);
    SCOPED_TRACE(r.err);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    EXPECT_TRUE(r.err.starts_with("prefs: "));
    EXPECT_NE(r.err.find(c.says), std::string::npos);
  }
  // No store was even created, let alone written.
  EXPECT_FALSE(fs::exists(dir_));
}

TEST_F(PrefsCommandTest, UnusableDataDirFailsInsteadOfPretending) {
  fs::create_directories(dir_);
  // A regular file as the parent makes the directory impossible to create, even for root, whom
  // permission bits would not stop.
  std::ofstream(dir_ / "plain-file") << "x";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"set", "Coins", "5"}, {"list"}, {"reset"}, {"get", "Coins"}}) {
    std::vector<std::string> full = args;
    full.insert(full.end(), {"--data-dir", (dir_ / "plain-file" / "corvane").string()});
    const Outcome r = run(full);
    SCOPED_TRACE(args[0]);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("PREFS: ")) << r.err;
    EXPECT_NE(r.err.find("settings will not be saved"), std::string::npos) << r.err;
  }
}

TEST_F(PrefsCommandTest, CorruptStoreIsReportedAndReplaced) {
  fs::create_directories(dir_);
  // These bytes lack the header an SQLite file starts with. The temporary stream closes at the end
  // of the statement, so they are on disk before the command runs.
  std::ofstream(dir_ / "prefs.sqlite3", std::ios::binary) << std::string(5000, '\x7f');
  const Outcome r = run({"set", "Coins", "5", "--data-dir", "DIR"});
  // Recovery counts as success: the exit code is 0 and the damage shows only as one line of error
  // text.
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(r.err.starts_with("PREFS: [")) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  // Reads through a separate store object, so the 5 must have reached the disk.
  EXPECT_EQ(engine::PrefsStore(dir_.string()).getInt("Coins", 0), 5);
}

}  // namespace
