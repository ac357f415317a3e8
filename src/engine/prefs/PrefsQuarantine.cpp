#include "engine/prefs/PrefsQuarantine.h"

#include <ctime>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCompanions[] = {"-wal", "-shm"};

fs::path withSuffix(const fs::path& p, const char* suffix) { return fs::path(p.string() + suffix); }

bool taken(const fs::path& p) {
  std::error_code ec;
  // symlink_status: a dangling link still occupies the name. A status that cannot be read counts
  // as taken, so an unknown name is never written over.
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

/// Moves `from` to `to` only if `to` does not exist. A hard link refuses an existing name where a
/// rename would silently replace it; filesystems without hard links get a check, then a rename.
bool moveNoReplace(const fs::path& from, const fs::path& to, std::error_code& ec) {
  fs::create_hard_link(from, to, ec);
  if (!ec) {
    fs::remove(from, ec);
    return !ec;
  }
  if (ec == std::errc::file_exists) return false;
  if (taken(to)) {
    ec = std::make_error_code(std::errc::file_exists);
    return false;
  }
  ec.clear();
  fs::rename(from, to, ec);
  return !ec;
}

}  // namespace

std::string utcFileStamp(std::chrono::system_clock::time_point t) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

std::optional<fs::path> moveAsideCorrupt(const fs::path& db, std::chrono::system_clock::time_point now,
                                         std::string& error) {
  const std::string base = db.string() + ".corrupt-" + utcFileStamp(now);
  for (int n = 1; n <= 1000; ++n) {
    const fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    if (taken(target) || taken(withSuffix(target, "-wal")) || taken(withSuffix(target, "-shm"))) continue;
    std::error_code ec;
    if (!moveNoReplace(db, target, ec)) {
      if (ec == std::errc::file_exists) continue;  // lost a race for this name: try the next
      error = "cannot rename it: " + ec.message();
      return std::nullopt;
    }
    for (const char* suffix : kCompanions) {
      const fs::path from = withSuffix(db, suffix);
      if (!taken(from)) continue;
      if (!moveNoReplace(from, withSuffix(target, suffix), ec)) {
        error = "moved it to " + target.string() + " but not its " + suffix + " file: " + ec.message();
        return std::nullopt;
      }
    }
    return target;
  }
  error = "no free name next to it";
  return std::nullopt;
}

}  // namespace engine
