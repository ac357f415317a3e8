/*
 * Checks that PrefsStore keeps integer settings in an SQLite file, and what it does when that file
 * is damaged, out of reach, killed mid-write or unable to grow. Each test gets its own directory
 * from the fixture, which also collects the warnings of the stores given its sink. The usual path
 * is to write through one store, close it by leaving its scope, then open another on the same
 * directory to see what reached the file. The crash and full-disk tests do their writing in a
 * forked child, and the parent opens the store only after waitpid has returned.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"

namespace fs = std::filesystem;
using engine::PrefsStore;

namespace {

// A file that cannot be opened reads as an empty string rather than failing the test.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parent directory must exist, since a failed open goes unreported. The temporary stream
// closes at the end of the statement, so the bytes are out before the next step.
void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

/// Moved-aside copies of the store file (not their -wal/-shm companions).
std::vector<fs::path> corruptCopies(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("prefs.sqlite3.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
      found.push_back(e.path());
    }
  }
  // Directory iteration has no fixed order.
  std::sort(found.begin(), found.end());
  return found;
}

// Goes round the store to plant content it would not write itself. An ASSERT here returns only
// from this helper, so the calling test carries on after a failure.
void execSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before sqlite3_free, and the connection closed before the assert, so a
  // failed statement leaves nothing open.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

/// A store of a few pages, written by the store itself and closed (so all of it is in the file).
void writeRealStore(const fs::path& dir) {
  // The damaged-pages case spares the first 4096 bytes, so the file has to be longer than that.
  PrefsStore real(dir.string(), [](const std::string&) {});
  for (int i = 0; i < 400; ++i) real.setInt("key" + std::to_string(i), i);
}

// The sink captures this, so stores using it must not outlive the fixture; the tests keep them as
// locals.
class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(::testing::TempDir()) /
           ("corvane-prefs-" + std::to_string(getpid()) + "-" + info->name());
    // Clears leftovers but does not create the directory: the store must do that itself, and tests
    // that plant files first call create_directories.
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  /// Collects warnings instead of printing them.
  PrefsStore::WarningSink sink() {
    return [this](const std::string& line) { warnings_.push_back(line); };
  }
  fs::path file() const { return dir_ / "prefs.sqlite3"; }

  fs::path dir_;
  // Shared by all stores a test opens with sink(), so counts add up across reopens until a test
  // clears it.
  std::vector<std::string> warnings_;
};

TEST_F(PrefsStoreTest, RoundTripsAcrossReopen) {
  // The length is explicit (3 + 1 + 4 = 8) because the string would otherwise end at the NUL.
  const std::string nulKey("nul\0byte", 8);
  const std::string dataDir = (dir_ / "nested" / "data").string();  // created by the store
  {
    PrefsStore store(dataDir, sink());
    EXPECT_TRUE(store.persistent());
    store.setInt("Coins", 500);
    store.setInt("Coins", 250);  // overwrite
    store.setInt("coins", 1);    // keys are case-sensitive
    store.setInt("Level", INT_MAX);
    store.setInt("weapon", INT_MIN);
    store.setInt("", 7);
    // Quotes, semicolons or SQL words in a key must stay data, and non-ASCII bytes must come back
    // unchanged.
    store.setInt("naïve key; DROP TABLE prefs; --", -1);
    store.setInt(nulKey, 3);
    EXPECT_EQ(store.getInt("Coins", 0), 250);  // visible at once, before any reopen
  }
  PrefsStore store(dataDir, sink());
  EXPECT_EQ(store.getInt("Coins", 0), 250);
  EXPECT_EQ(store.getInt("coins", 0), 1);
  EXPECT_EQ(store.getInt("Level", 0), INT_MAX);
  EXPECT_EQ(store.getInt("weapon", 0), INT_MIN);
  EXPECT_EQ(store.getInt("", 0), 7);
  EXPECT_EQ(store.getInt("naïve key; DROP TABLE prefs; --", 0), -1);
  EXPECT_EQ(store.getInt(nulKey, 0), 3);
  EXPECT_FALSE(store.hasKey("nul"));  // the bytes after the NUL are part of the key
  // The order is by byte value, so capitals come first: "Level" sorts before "coins".
  const std::vector<std::pair<std::string, int>> expected = {
      {"", 7}, {"Coins", 250}, {"Level", INT_MAX}, {"coins", 1},
      {"naïve key; DROP TABLE prefs; --", -1}, {nulKey, 3}, {"weapon", INT_MIN}};
  EXPECT_EQ(store.list(), expected);
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(PrefsStoreTest, MissingKeysReadTheirDefaultAndDeletionsPersist) {
  {
    PrefsStore store(dir_.string(), sink());
    EXPECT_EQ(store.getInt("Ammo0", 2), 2);
    EXPECT_EQ(store.getInt("Sound", 1), 1);
    // Reading with a default must not store that default.
    EXPECT_FALSE(store.hasKey("Ammo0"));
    EXPECT_TRUE(store.list().empty());
    store.deleteKey("never-written");  // not an error
    store.setInt("a", 1);
    store.setInt("b", 2);
    store.setInt("c", 3);
    store.deleteKey("b");
  }
  {
    PrefsStore store(dir_.string(), sink());
    EXPECT_EQ(store.list(), (std::vector<std::pair<std::string, int>>{{"a", 1}, {"c", 3}}));
    EXPECT_EQ(store.getInt("b", -9), -9);
    store.deleteAll();
  }
  PrefsStore store(dir_.string(), sink());
  EXPECT_TRUE(store.list().empty());
  EXPECT_EQ(store.getInt("a", 42), 42);
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(PrefsStoreTest, TwoConnectionsSeeEachOthersWrites) {
  // `corvane prefs set` while the game runs.
  PrefsStore game(dir_.string(), sink());
  PrefsStore tool(dir_.string(), sink());
  tool.setInt("Coins", 900);
  EXPECT_EQ(game.getInt("Coins", 0), 900);
  game.setInt("Coins", 950);
  // The tool wrote 900 itself, so a value remembered per connection would show up here as 900
  // instead of 950.
  EXPECT_EQ(tool.getInt("Coins", 0), 950);
}

TEST_F(PrefsStoreTest, UnreadableFileIsMovedAsideAndPlayGoesOn) {
  struct Case {
    const char* name;
    // Breaks the file and returns its exact bytes for later comparison with the moved copy. A
    // plain function pointer takes only lambdas without captures.
    std::string (*make)(const fs::path& dir, const fs::path& file);
    bool withCompanions;  // leave -wal and -shm files beside it
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const fs::path&, const fs::path& file) {
         std::string bytes = "this is not a database\n";
         // Fixed arithmetic keeps the bytes the same on every run; i = 1 gives 7919 & 0xff = 0xef.
         for (int i = 0; i < 3000; ++i) bytes += static_cast<char>((i * 7919) & 0xff);
         writeBytes(file, bytes);
         return bytes;
       },
       true},
      {"truncated database",
       [](const fs::path& dir, const fs::path& file) {
         writeRealStore(dir);
         fs::resize_file(file, fs::file_size(file) / 2);
         return readBytes(file);
       },
       false},
      {"database with damaged pages",  // the header and schema read fine; only a full check sees it
       [](const fs::path& dir, const fs::path& file) {
         writeRealStore(dir);
         std::string bytes = readBytes(file);
         for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
         writeBytes(file, bytes);
         return bytes;
       },
       false},
      {"database of another shape",
       [](const fs::path&, const fs::path& file) {
         // A sound SQLite file whose prefs table differs from the store's own, so it has to be
         // turned down on its schema alone.
         execSql(file, "CREATE TABLE prefs(key TEXT, value INTEGER); INSERT INTO prefs VALUES('Coins', 5);");
         return readBytes(file);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty directory and no warnings, so the counts of one copy and one
    // warning hold per case.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    warnings_.clear();
    const std::string original = c.make(dir_, file());
    if (c.withCompanions) {
      writeBytes(dir_ / "prefs.sqlite3-wal", "stale journal");
      writeBytes(dir_ / "prefs.sqlite3-shm", std::string(32768, '\0'));
    }
    {
      PrefsStore store(dir_.string(), sink());
      EXPECT_TRUE(store.persistent());
      // ASSERT, since the next lines index warnings_[0].
      ASSERT_EQ(warnings_.size(), 1u);
      EXPECT_EQ(store.lastWarning(), warnings_[0]);
      EXPECT_TRUE(warnings_[0].starts_with("PREFS: [")) << warnings_[0];
      EXPECT_NE(warnings_[0].find("moved it to"), std::string::npos) << warnings_[0];
      // The odd-shaped database held Coins = 5 and the store-written ones key5 = 5; none of that
      // may leak into the fresh store.
      EXPECT_EQ(store.getInt("Coins", 0), 0);
      EXPECT_EQ(store.getInt("key5", -1), -1);
      store.setInt("Coins", 50);
    }
    const auto copies = corruptCopies(dir_);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(warnings_[0].find(copies[0].string()), std::string::npos) << warnings_[0];
    EXPECT_TRUE(readBytes(copies[0]) == original);  // not EXPECT_EQ: no hex dump of a whole file
    if (c.withCompanions) {
      // The journal must move with its database, or SQLite would find it beside the new file of
      // the same name.
      EXPECT_EQ(readBytes(copies[0].string() + "-wal"), "stale journal");
      // The -shm is only an index SQLite rebuilds from the -wal while it reads the file: it moves
      // along, but its bytes are not the user's data.
      EXPECT_TRUE(fs::exists(copies[0].string() + "-shm"));
    }
    // The fresh store keeps its writes and opens cleanly from now on.
    PrefsStore reopened(dir_.string(), sink());
    EXPECT_EQ(reopened.getInt("Coins", 0), 50);
    // Still the one warning from the first open: the replacement file is accepted silently.
    EXPECT_EQ(warnings_.size(), 1u);
    EXPECT_TRUE(readBytes(copies[0]) == original);
  }
}

TEST_F(PrefsStoreTest, RepeatedCorruptionNeverOverwritesAnEarlierCopy) {
  // Usually all within one second, so the copies share a timestamp and need the counter.
  fs::create_directories(dir_);
  std::vector<std::string> originals;
  for (int round = 0; round < 3; ++round) {
    originals.push_back("garbage round " + std::to_string(round) + std::string(600, 'x'));
    writeBytes(file(), originals.back());
    PrefsStore store(dir_.string(), sink());
    EXPECT_TRUE(store.persistent());
  }
  std::vector<std::string> kept;
  for (const auto& copy : corruptCopies(dir_)) kept.push_back(readBytes(copy));
  // Copy names need not sort in the order they were made, so contents are compared; the originals
  // differ first in the round digit and are already sorted.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, originals);
}

TEST_F(PrefsStoreTest, UnusableDataDirKeepsTheSessionInMemory) {
  fs::create_directories(dir_);
  writeBytes(dir_ / "plain-file", "not a directory");
  // Nothing can be created beneath a regular file, whatever the permissions, so the first path
  // fails even for root.
  for (const std::string& dataDir : {(dir_ / "plain-file" / "corvane").string(), std::string()}) {
    SCOPED_TRACE(dataDir);
    warnings_.clear();
    PrefsStore store(dataDir, sink());
    EXPECT_FALSE(store.persistent());
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_TRUE(warnings_[0].starts_with("PREFS: ")) << warnings_[0];
    EXPECT_TRUE(warnings_[0].ends_with("settings will not be saved")) << warnings_[0];
    store.setInt("Coins", 10);
    EXPECT_EQ(store.getInt("Coins", 0), 10);
    EXPECT_EQ(store.list().size(), 1u);
    EXPECT_EQ(warnings_.size(), 1u);  // warned once, not at every write
  }
  EXPECT_EQ(readBytes(dir_ / "plain-file"), "not a directory");
}

TEST_F(PrefsStoreTest, ValuesThatAreNotInt32ReadAsMissing) {
  fs::create_directories(dir_);
  { PrefsStore create(dir_.string(), sink()); }
  // The first two lie one past INT_MAX and one below INT_MIN. 'abc' and 1.5 cannot become
  // integers, so SQLite stores them as text and real.
  execSql(file(),
          "INSERT INTO prefs VALUES('big', 2147483648), ('small', -2147483649), ('text', 'abc'),"
          " ('real', 1.5), ('ok', 5), ('numeric text', '12');");
  PrefsStore store(dir_.string(), sink());
  for (const char* key : {"big", "small", "text", "real"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(store.getInt(key, 9), 9);
    EXPECT_FALSE(store.hasKey(key));
  }
  EXPECT_EQ(store.getInt("ok", 0), 5);
  EXPECT_EQ(store.getInt("numeric text", 0), 12);  // the column's integer affinity converted it
  // Rows with unusable values are left out of the list, not shown with a default.
  EXPECT_EQ(store.list(), (std::vector<std::pair<std::string, int>>{{"numeric text", 12}, {"ok", 5}}));
  ASSERT_EQ(warnings_.size(), 4u);  // one per bad key, however often it is read
  // 'big' comes first because the loop above reads it first.
  EXPECT_EQ(warnings_[0], "PREFS: 'big' holds 2147483648, not a 32-bit integer; using the default");
  store.setInt("big", 1);  // writing repairs it
  EXPECT_EQ(store.getInt("big", 9), 1);
}

// The platform's folder (created, as SDL creates it), or none: then the store lives in memory.
TEST_F(PrefsStoreTest, DefaultDataDirFollowsXdgThenHome) {
  struct Env {
    const char* name;
    // Empty optional means the variable was unset, which differs from set to an empty string. The
    // value is copied because setenv can invalidate the pointer from getenv.
    std::optional<std::string> saved;
  } env[] = {{"XDG_DATA_HOME", {}}, {"HOME", {}}};
  for (auto& e : env) {
    if (const char* v = std::getenv(e.name)) e.saved = v;
  }
  const std::string x = (dir_ / "x/data").string(), h = (dir_ / "h").string();
  struct Case {
    std::optional<std::string> xdg, home;
    std::string expected;
  };
  const Case cases[] = {
      {x, h, x + "/corvane"},
      {x + "/", h, x + "/corvane"},
      {"", h, h + "/.local/share/corvane"},
      {"relative/data", h, h + "/.local/share/corvane"},  // relative XDG paths are ignored
      {std::nullopt, h, h + "/.local/share/corvane"},
      {"relative/data", std::nullopt, ""},
      {std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)") + " / " + c.home.value_or("(unset)"));
    // Removing the tree each time means the directory check below proves that this very call
    // created the folder.
    fs::remove_all(dir_);
    c.xdg ? setenv("XDG_DATA_HOME", c.xdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
    c.home ? setenv("HOME", c.home->c_str(), 1) : unsetenv("HOME");
    const std::string got = PrefsStore::defaultDataDir();
    EXPECT_EQ(got, c.expected);
    if (!got.empty()) {
      EXPECT_TRUE(fs::is_directory(got));
    }
  }
  // The environment belongs to the whole process, so later tests would see the changes. The checks
  // above use EXPECT, so a mismatch still gets here.
  for (const auto& e : env) e.saved ? setenv(e.name, e.saved->c_str(), 1) : unsetenv(e.name);
}

TEST_F(PrefsStoreTest, AcknowledgedWritesSurviveSigkill) {
  // Acknowledgements to read before the kill, one entry per round.
  const int killAfter[] = {1, 7, 40, 120, 25, 300, 3, 60};
  for (int round = 0; round < static_cast<int>(std::size(killAfter)); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path dir = dir_ / std::to_string(round);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child opens its own connection: none is carried across the fork.
      close(fds[0]);
      PrefsStore store(dir.string(), [](const std::string&) {});
      // Far more writes than the parent waits for, so the child is still busy when the signal
      // comes. Values depend on key and round, so a mixed-up row shows.
      for (int i = 0; i < 1000000; ++i) {
        store.setInt("k" + std::to_string(i), i * 3 + round);
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);  // acknowledged only once setInt returned
      }
      _exit(0);
    }
    // The parent must drop its own write end, or the draining loop after the kill would never
    // reach end of file.
    close(fds[1]);
    int last = -1, acks = 0, index = 0;
    while (acks < killAfter[round] && read(fds[0], &index, sizeof index) == sizeof index) {
      last = index;
      ++acks;
    }
    // Round 3, for example, waits 411 % 400 = 11 microseconds.
    usleep(static_cast<useconds_t>(round * 137 % 400));  // land the kill at varied points of a commit
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is gone, so its file locks are released before the store is opened
    // again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    while (read(fds[0], &index, sizeof index) == sizeof index) last = index;  // sent before the kill
    close(fds[0]);
    // Indexes start at 0, so 7 acknowledgements mean last is at least 6.
    ASSERT_GE(last, killAfter[round] - 1);

    PrefsStore store(dir.string(), sink());
    for (int i = 0; i <= last; ++i) ASSERT_EQ(store.getInt("k" + std::to_string(i), -1), i * 3 + round) << i;
    // At most the one write in flight at the kill may have landed as well, and nothing else.
    const auto stored = store.list().size();
    // With last = 9, ten rows were acknowledged; an eleventh may have been committed before its
    // index was sent.
    EXPECT_TRUE(stored == static_cast<size_t>(last) + 1 || stored == static_cast<size_t>(last) + 2) << stored;
  }
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(PrefsStoreTest, TransactionKeepsAllOfItsWritesOrNone) {
  {
    PrefsStore store(dir_.string(), sink());
    store.setInt("Coins", 100);
    // Thrown out of a nested group: nothing of the whole transaction is kept.
    EXPECT_THROW(store.transaction([&] {
      store.setInt("Coins", 150);
      // The inner group must not commit on its own: Level has to vanish when the outer one throws.
      store.transaction([&] { store.setInt("Level", 1); });
      EXPECT_EQ(store.getInt("Coins", 0), 150) << "reads inside see the writes so far";
      throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(store.getInt("Coins", 0), 100);
    EXPECT_FALSE(store.hasKey("Level"));
    store.transaction([&] {
      store.setInt("Coins", 200);
      // Changes apply in order, so the delete removes both the 200 and the 100 stored earlier.
      store.deleteKey("Coins");
      store.setInt("Level", 2);
    });
  }
  {
    PrefsStore store(dir_.string(), sink());
    EXPECT_FALSE(store.hasKey("Coins"));
    EXPECT_EQ(store.getInt("Level", 0), 2);
  }

  // Killed between two writes of one transaction: the file holds neither.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    PrefsStore store(dir_.string(), [](const std::string&) {});
    store.transaction([&] {
      store.setInt("Level", 3);
      store.setInt("Coins", 50);
      const char done = 1;
      // Tells the parent that both writes were made while the transaction is still open.
      if (write(fds[1], &done, 1) != 1) _exit(3);
      pause();  // killed here, before the commit
      store.setInt("TotalKills", 1);
    });
    _exit(0);
  }
  close(fds[1]);
  char done = 0;
  // Blocks until that byte arrives. If the child exits early the read returns 0 and the test stops
  // here.
  ASSERT_EQ(read(fds[0], &done, 1), 1);
  close(fds[0]);
  kill(child, SIGKILL);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  PrefsStore store(dir_.string(), sink());
  // Level is the 2 committed earlier, and Coins stays deleted.
  EXPECT_EQ(store.getInt("Level", 0), 2);
  EXPECT_FALSE(store.hasKey("Coins"));
  EXPECT_FALSE(store.hasKey("TotalKills"));
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(PrefsStoreTest, TransactionTheFileRefusesCarriesOnInMemoryWithAllItsWrites) {
  // The size limit covers a whole process and an ordinary one cannot raise its hard limit again,
  // so a child takes it on.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::vector<std::string> seen;
    PrefsStore store(dir_.string(), [&](const std::string& line) { seen.push_back(line); });
    store.setInt("Coins", 100);
    // The disk is full from here on: the commit's journal cannot grow.
    signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limit both equal the journal's present size, so any write that would extend it
    // is refused.
    const rlimit limit{static_cast<rlim_t>(fs::file_size(dir_ / "prefs.sqlite3-wal")),
                       static_cast<rlim_t>(fs::file_size(dir_ / "prefs.sqlite3-wal"))};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    store.transaction([&] {
      store.setInt("Coins", 150);
      store.setInt("Level", 1);
    });
    const bool inMemory = !store.persistent() && seen.size() == 1 && store.getInt("Coins", 0) == 150 &&
                          store.getInt("Level", 0) == 1;
    // The exit code carries the verdict, because failures recorded in the child would not reach
    // the parent. _exit also skips the store's destructor, leaving the file as the refused commit
    // left it.
    _exit(inMemory ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the session lost the transaction's writes";
  PrefsStore store(dir_.string(), sink());
  // The file keeps the state before the transaction, with neither of its two writes.
  EXPECT_EQ(store.getInt("Coins", 0), 100);
  EXPECT_FALSE(store.hasKey("Level"));
}

}  // namespace
