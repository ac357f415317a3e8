#include "engine/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <system_error>

#include "engine/prefs/PrefsQuarantine.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.sqlite3";
// `corvane prefs` and a running game may share the file; writes are a few milliseconds at most.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kGet = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kSet =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kList = "SELECT key, value FROM prefs ORDER BY key";

/// Keys and values in warnings may come from an edited file: keep every warning on one line.
std::string printable(std::string_view s, std::size_t max = 64) {
  std::string out;
  for (unsigned char c : s.substr(0, max)) {
    if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (s.size() > max) out += "...";
  return out;
}

bool isCorruption(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

/// Leaves a statement ready for its next use, whichever way the current one ends.
struct ResetOnExit {
  sqlite3_stmt* s;
  ~ResetOnExit() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

void bindKey(sqlite3_stmt* s, std::string_view key) {
  // A null pointer would bind SQL NULL, which a TEXT primary key accepts; an empty key is "".
  sqlite3_bind_text(s, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

/// The stored value if it is an integer that fits 32 bits.
bool readInt32(sqlite3_stmt* s, int col, int& out) {
  if (sqlite3_column_type(s, col) != SQLITE_INTEGER) return false;
  const sqlite3_int64 v = sqlite3_column_int64(s, col);
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(v);
  return true;
}

std::string columnText(sqlite3_stmt* s, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, col))) : "NULL";
}

std::string badValue(std::string_view key, sqlite3_stmt* s, int col) {
  return "'" + printable(key) + "' holds " + printable(columnText(s, col)) +
         ", not a 32-bit integer; using the default";
}

}  // namespace

void PrefsStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void PrefsStore::StmtFinalizer::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

PrefsStore::PrefsStore(std::string dataDir, WarningSink sink)
    : dataDir_(std::move(dataDir)), sink_(std::move(sink)) {
  if (!sink_) sink_ = [](const std::string& line) { std::cerr << line << '\n'; };
  if (dataDir_.empty()) {
    fallBackToMemory("no data directory (neither XDG_DATA_HOME nor HOME gives a usable folder)");
    return;
  }
  std::error_code ec;
  fs::create_directories(dataDir_, ec);
  if (ec) {
    fallBackToMemory("[" + printable(dataDir_, 256) + "] cannot be created (" + ec.message() + ")");
    return;
  }
  path_ = (fs::path(dataDir_) / kFileName).string();
  const std::string subject = "[" + printable(path_, 256) + "]";

  OpenResult r = openFile();
  if (r.status == OpenStatus::Corrupt) {
    closeDb();
    std::string error;
    const auto moved = moveAsideCorrupt(path_, std::chrono::system_clock::now(), error);
    if (!moved) {
      fallBackToMemory(subject + " is unreadable (" + r.reason + ") and " + error);
      return;
    }
    const std::string movedTo = printable(moved->string(), 256);
    const std::string badReason = r.reason;
    r = openFile();
    if (r.status != OpenStatus::Ok) {
      fallBackToMemory(subject + " is unreadable (" + badReason + "); moved it to " + movedTo +
                       ", but a fresh store cannot be created (" + r.reason + ")");
      return;
    }
    warn(subject + " is unreadable (" + badReason + "); moved it to " + movedTo +
         " and started with default settings");
  }
  if (r.status != OpenStatus::Ok) {
    fallBackToMemory(subject + " cannot be opened (" + r.reason + ")");
    return;
  }
  // The file is sound and ours: closing may checkpoint its journal again.
  sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  persistent_ = true;
}

PrefsStore::~PrefsStore() = default;

PrefsStore::OpenResult PrefsStore::openFile() {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(raw);  // a failed open still hands back a handle to close
  if (rc != SQLITE_OK) return {OpenStatus::Unavailable, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)};
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  // Until the file is known to be sound, closing must not checkpoint a journal into it: a bad
  // file is kept byte for byte.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  auto failure = [raw](int code) {
    return OpenResult{isCorruption(code) ? OpenStatus::Corrupt : OpenStatus::Unavailable, sqlite3_errmsg(raw)};
  };
  {
    // SQLite reads lazily: without a check, a garbage or truncated file would only fail at the
    // first lookup. quick_check reads every page, which for a settings file is a few of them.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(raw, "PRAGMA quick_check", -1, &check, nullptr);
    Stmt owned(check);
    if (rc != SQLITE_OK) return failure(rc);
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
      const std::string verdict = columnText(check, 0);
      if (verdict != "ok") return {OpenStatus::Corrupt, printable(verdict, 120)};
    } else if (rc != SQLITE_DONE) {
      return failure(rc);
    }
  }
  // SQLite silently opens a file it may not write as read-only; those settings could not be saved.
  if (sqlite3_db_readonly(raw, "main") == 1) return {OpenStatus::Unavailable, "the file is read-only"};

  // Tell a database of another shape from ours before anything is written to it, so that it too is
  // kept byte for byte. An empty file is a new store; extra tables beside ours are tolerated.
  bool ours = false;
  {
    sqlite3_stmt* query = nullptr;
    rc = sqlite3_prepare_v2(raw,
                            "SELECT count(*), count(CASE WHEN name = 'prefs' AND type = 'table' THEN 1 END) "
                            "FROM sqlite_schema",
                            -1, &query, nullptr);
    Stmt owned(query);
    if (rc != SQLITE_OK || (rc = sqlite3_step(query)) != SQLITE_ROW) return failure(rc);
    ours = sqlite3_column_int(query, 1) == 1;
    if (!ours && sqlite3_column_int(query, 0) > 0) {
      return {OpenStatus::Corrupt, "it is a database without a settings table"};
    }
  }
  if (ours) {
    if (OpenResult r = prepareStatements(); r.status != OpenStatus::Ok) return r;
  }
  // Every write must survive a power cut once setInt returns: WAL with a sync at each commit.
  if ((rc = sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK ||
      (rc = sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return failure(rc);
  }
  return ours ? OpenResult{OpenStatus::Ok, {}} : createSchema();
}

PrefsStore::OpenResult PrefsStore::createSchema() {
  if (sqlite3_exec(db_.get(), kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return {OpenStatus::Unavailable, sqlite3_errmsg(db_.get())};
  }
  return prepareStatements();
}

PrefsStore::OpenResult PrefsStore::prepareStatements() {
  sqlite3* db = db_.get();
  const std::pair<Stmt*, const char*> statements[] = {
      {&get_, kGet}, {&set_, kSet}, {&delete_, kDelete}, {&deleteAll_, kDeleteAll}, {&list_, kList}};
  for (const auto& [stmt, sql] : statements) {
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    stmt->reset(s);
    // SQLITE_ERROR: a "prefs" table of another shape (no such column, no key constraint to upsert
    // on). As unusable as a corrupt file, so it is moved aside too.
    if (rc != SQLITE_OK) {
      const bool foreign = isCorruption(rc) || (rc & 0xff) == SQLITE_ERROR;
      return {foreign ? OpenStatus::Corrupt : OpenStatus::Unavailable, sqlite3_errmsg(db)};
    }
  }
  return {OpenStatus::Ok, {}};
}

void PrefsStore::closeDb() {
  get_.reset();
  set_.reset();
  delete_.reset();
  deleteAll_.reset();
  list_.reset();
  db_.reset();
}

void PrefsStore::fallBackToMemory(const std::string& why) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
  Db memory(raw);
  // Keep what the file still holds (a read-only file, a write that failed mid-session), so the
  // rest of the session reads what the player had. A copy that fails leaves the memory store empty.
  if (rc == SQLITE_OK && db_) {
    // A backup cannot read through an open write transaction: drop it (the file keeps what it had
    // before) and apply its writes to the copy afterwards.
    if (!sqlite3_get_autocommit(db_.get())) exec("ROLLBACK");
    if (sqlite3_backup* backup = sqlite3_backup_init(raw, "main", db_.get(), "main")) {
      sqlite3_backup_step(backup, -1);
      sqlite3_backup_finish(backup);
    }
  }
  closeDb();
  persistent_ = false;
  if (rc == SQLITE_OK) {
    db_ = std::move(memory);
    // Without even a memory store every read gives its default and writes do nothing.
    if (createSchema().status != OpenStatus::Ok) closeDb();
  }
  // An open transaction carries on in memory with the writes it had made.
  if (db_ && transactionDepth_ > 0) {
    exec("BEGIN");
    for (const PendingWrite& w : pending_) runPending(w);
  }
  warn(why + "; settings will not be saved");
}

template <class Bind>
void PrefsStore::write(Stmt PrefsStore::*stmt, std::string_view what, PendingWrite op, Bind&& bind) {
  // At most twice: once on the file and, after it failed, once on the memory copy.
  for (int attempt = 0; attempt < 2; ++attempt) {
    sqlite3_stmt* s = (this->*stmt).get();
    if (!s) return;
    std::string error;
    {
      ResetOnExit guard{s};
      bind(s);
      if (sqlite3_step(s) == SQLITE_DONE) {
        if (transactionDepth_ > 0) pending_.push_back(std::move(op));
        return;
      }
      error = sqlite3_errmsg(db_.get());
    }
    const std::string why = std::string(what) + " failed (" + error + ")";
    if (!persistent_) {
      warn(why);
      return;
    }
    fallBackToMemory("[" + printable(path_, 256) + "] " + why);
  }
}

void PrefsStore::setInt(std::string_view key, int value) {
  write(&PrefsStore::set_, "saving '" + printable(key) + "'", {PendingWrite::Set, std::string(key), value},
        [&](sqlite3_stmt* s) {
          bindKey(s, key);
          sqlite3_bind_int(s, 2, value);
        });
}

void PrefsStore::deleteKey(std::string_view key) {
  write(&PrefsStore::delete_, "deleting '" + printable(key) + "'", {PendingWrite::Delete, std::string(key)},
        [&](sqlite3_stmt* s) { bindKey(s, key); });
}

void PrefsStore::deleteAll() {
  write(&PrefsStore::deleteAll_, "deleting all settings", {PendingWrite::DeleteAll, {}}, [](sqlite3_stmt*) {});
}

void PrefsStore::runPending(const PendingWrite& w) {
  sqlite3_stmt* s = (w.kind == PendingWrite::Set ? set_ : w.kind == PendingWrite::Delete ? delete_ : deleteAll_).get();
  if (!s) return;
  ResetOnExit guard{s};
  if (w.kind != PendingWrite::DeleteAll) bindKey(s, w.key);
  if (w.kind == PendingWrite::Set) sqlite3_bind_int(s, 2, w.value);
  sqlite3_step(s);
}

bool PrefsStore::exec(const char* sql) {
  return db_ && sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void PrefsStore::transaction(const std::function<void()>& changes) {
  if (transactionDepth_ > 0) {
    changes();  // joins the enclosing one, which commits or drops all of it
    return;
  }
  // IMMEDIATE takes the write lock now (waiting out `corvane prefs` as a single write would), so
  // the commit cannot fail for a writer that came in between.
  if (db_ && !exec("BEGIN IMMEDIATE")) {
    const std::string why = "[" + printable(path_, 256) + "] starting a save failed (" + sqlite3_errmsg(db_.get()) + ")";
    if (persistent_) fallBackToMemory(why);
    else warn(why);
    exec("BEGIN");
  }
  transactionDepth_ = 1;
  pending_.clear();
  struct End {
    PrefsStore& store;
    ~End() {
      store.transactionDepth_ = 0;
      store.pending_.clear();
    }
  } end{*this};
  try {
    changes();
  } catch (...) {
    if (db_ && !sqlite3_get_autocommit(db_.get())) exec("ROLLBACK");
    throw;
  }
  if (!db_ || sqlite3_get_autocommit(db_.get())) return;
  if (exec("COMMIT")) return;
  const std::string why = "saving the changes failed (" + std::string(sqlite3_errmsg(db_.get())) + ")";
  if (!persistent_) {
    warn(why);
    exec("ROLLBACK");
    return;
  }
  // The file keeps what it had before; the session goes on in memory with all of the changes.
  fallBackToMemory("[" + printable(path_, 256) + "] " + why);
  exec("COMMIT");
}

bool PrefsStore::lookup(std::string_view key, int& value) const {
  sqlite3_stmt* s = get_.get();
  if (!s) return false;
  ResetOnExit guard{s};
  bindKey(s, key);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_DONE) return false;
  if (rc != SQLITE_ROW) {
    warn("reading '" + printable(key) + "' failed (" + sqlite3_errmsg(db_.get()) + "); using the default");
    return false;
  }
  if (readInt32(s, 0, value)) return true;
  warn(badValue(key, s, 0));
  return false;
}

int PrefsStore::getInt(std::string_view key, int def) const {
  int value = 0;
  return lookup(key, value) ? value : def;
}

bool PrefsStore::hasKey(std::string_view key) const {
  int value = 0;
  return lookup(key, value);
}

std::vector<std::pair<std::string, int>> PrefsStore::list() const {
  std::vector<std::pair<std::string, int>> out;
  sqlite3_stmt* s = list_.get();
  if (!s) return out;
  ResetOnExit guard{s};
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    std::string key = columnText(s, 0);
    int value = 0;
    if (readInt32(s, 1, value)) {
      out.emplace_back(std::move(key), value);
    } else {
      warn(badValue(key, s, 1));
    }
  }
  if (rc != SQLITE_DONE) warn(std::string("listing the settings failed (") + sqlite3_errmsg(db_.get()) + ")");
  return out;
}

void PrefsStore::warn(const std::string& message) const {
  lastWarning_ = "PREFS: " + message;
  // A bad value read every frame must not flood the log.
  if (warned_.insert(lastWarning_).second) sink_(lastWarning_);
}

}  // namespace engine
