#pragma once
// The saved-settings store: 32-bit integers by string key in one SQLite table,
// <data dir>/prefs.sqlite3. Every write is committed and synced to disk before it returns; a group of
// writes that belong together is committed as one (transaction()).
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsStore {
 public:
  /// Receives each warning line, "PREFS: ..."; the default prints it to stderr.
  using WarningSink = std::function<void(const std::string& line)>;

  /// The platform's folder for the app's own data (SDL_GetPrefPath: $XDG_DATA_HOME/corvane, else
  /// $HOME/.local/share/corvane on Linux; the app's private folder on a phone; the page's
  /// IndexedDB-backed folder in a browser), created; empty when there is none (DataFolder.cpp).
  static std::string defaultDataDir();

  /// Opens (creating it if needed) the store in `dataDir`. Never throws for a bad file or
  /// directory: a corrupt file is moved aside and a fresh store started; a directory that cannot be
  /// used leaves an in-memory store that forgets its settings at exit. Either way one warning.
  explicit PrefsStore(std::string dataDir, WarningSink sink = {});
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  /// The stored value, or `def` when the key was never written. A stored value that is not a
  /// 32-bit integer (the file was edited) also reads as `def`, with a warning.
  int getInt(std::string_view key, int def) const;
  void setInt(std::string_view key, int value);
  /// True when getInt would return the stored value rather than the default.
  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();
  /// Every key with a readable value, sorted by key (byte order).
  std::vector<std::pair<std::string, int>> list() const;

  /// Runs `changes`, whose writes reach the file as one commit: a crash or power cut keeps all of
  /// them or none. Reads inside see the writes made so far. A call inside another joins it. If
  /// `changes` throws, none of its writes (nor the enclosing transaction's) are kept.
  void transaction(const std::function<void()>& changes);

  /// False when writes only live in memory (the file could not be opened or written).
  bool persistent() const { return persistent_; }
  const std::string& dataDir() const { return dataDir_; }
  /// The most recent warning line, "PREFS: ...", or empty.
  std::string lastWarning() const { return lastWarning_; }

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const;
  };
  using Db = std::unique_ptr<sqlite3, DbCloser>;
  using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

  enum class OpenStatus { Ok, Corrupt, Unavailable };
  struct OpenResult {
    OpenStatus status;
    std::string reason;
  };

  OpenResult openFile();
  /// Creates the table if missing, then prepares the statements.
  OpenResult createSchema();
  OpenResult prepareStatements();
  /// Replaces the file connection with an in-memory copy of whatever it still holds.
  void fallBackToMemory(const std::string& why);
  void closeDb();
  /// A write of the open transaction, kept so a fall-back to memory can apply it again there.
  struct PendingWrite {
    enum Kind { Set, Delete, DeleteAll } kind;
    std::string key;
    int value = 0;
  };
  /// Runs one write statement. If the file refuses it, the session carries on in memory (with a
  /// warning) and the write is applied there.
  template <class Bind>
  void write(Stmt PrefsStore::*stmt, std::string_view what, PendingWrite op, Bind&& bind);
  /// Looks a key up; nothing when absent or unreadable.
  bool lookup(std::string_view key, int& value) const;
  void warn(const std::string& message) const;
  void runPending(const PendingWrite& w);
  bool exec(const char* sql);

  std::string dataDir_;
  std::string path_;
  WarningSink sink_;
  bool persistent_ = false;
  Db db_;  // declared before the statements: they are finalised first
  Stmt get_, set_, delete_, deleteAll_, list_;
  mutable std::string lastWarning_;
  mutable std::set<std::string> warned_;  // each distinct line is reported once
  int transactionDepth_ = 0;
  std::vector<PendingWrite> pending_;  // this transaction's writes so far
};

}  // namespace engine
