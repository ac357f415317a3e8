// Cost of the settings store's writes and reads. The store syncs every commit (synchronous=FULL)
// so a write survives a power cut once it returns; BM_SqliteCommit shows what that costs against
// NORMAL, which only survives a crash of the process.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/prefs/PrefsStore.h"

namespace fs = std::filesystem;

namespace {

struct ScratchDir {
  fs::path path;
  explicit ScratchDir(const char* tag) {
    static int counter = 0;
    path = fs::temp_directory_path() /
           ("corvane-prefs-bench-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + tag);
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~ScratchDir() { fs::remove_all(path); }
};

/// One single-row upsert commit per iteration, in WAL mode; arg 1 = NORMAL, 2 = FULL.
void BM_SqliteCommit(benchmark::State& state) {
  ScratchDir dir("raw");
  sqlite3* db = nullptr;
  sqlite3_open((dir.path / "prefs.sqlite3").c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  const std::string sync = "PRAGMA synchronous=" + std::to_string(state.range(0));
  sqlite3_exec(db, sync.c_str(), nullptr, nullptr, nullptr);
  sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)", nullptr, nullptr, nullptr);
  sqlite3_stmt* set = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     -1, &set, nullptr);
  const std::string keys[] = {"Coins", "TotalKills", "Level", "reward"};
  int i = 0;
  for (auto _ : state) {
    const std::string& key = keys[i & 3];
    sqlite3_bind_text(set, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(set, 2, i++);
    if (sqlite3_step(set) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_reset(set);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(state.range(0) == 1 ? "NORMAL" : "FULL");
  sqlite3_finalize(set);
  sqlite3_close(db);
}
BENCHMARK(BM_SqliteCommit)->Arg(1)->Arg(2)->UseRealTime();

void BM_PrefsSetInt(benchmark::State& state) {
  ScratchDir dir("set");
  engine::PrefsStore store(dir.path.string());
  int i = 0;
  for (auto _ : state) store.setInt("Coins", i++);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSetInt)->UseRealTime();

/// Reads happen in frame ticks ("reward" is polled every frame), so they must stay cheap.
void BM_PrefsGetInt(benchmark::State& state) {
  ScratchDir dir("get");
  engine::PrefsStore store(dir.path.string());
  for (int k = 0; k < 40; ++k) store.setInt("weapon" + std::to_string(k), k);
  store.setInt("reward", 0);
  for (auto _ : state) benchmark::DoNotOptimize(store.getInt("reward", 0));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGetInt);

}  // namespace

BENCHMARK_MAIN();
