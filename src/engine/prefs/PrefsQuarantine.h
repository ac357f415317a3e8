#pragma once
// Moving an unreadable settings file out of the way without ever destroying it.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// UTC time as 20250102T030405Z: sortable, and free of characters some filesystems refuse.
std::string utcFileStamp(std::chrono::system_clock::time_point t);

/// Renames `db` to `<db>.corrupt-<stamp>` (with "-2", "-3", ... appended while that name is taken)
/// and carries its "-wal" and "-shm" companions along under the new name, so the set can still be
/// opened for inspection and a fresh database at `db` cannot pick up a stale journal. Nothing is
/// overwritten. Returns the new path, or nothing with `error` set; after a failure some of the files
/// may have moved, and `db` must not be reused.
std::optional<std::filesystem::path> moveAsideCorrupt(const std::filesystem::path& db,
                                                      std::chrono::system_clock::time_point now,
                                                      std::string& error);

}  // namespace engine
