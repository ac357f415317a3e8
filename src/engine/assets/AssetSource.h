#pragma once
// Reads asset files by their path under the run's asset folder ("models/tank.glb"), through
// SDL_RWops: the same call reads the source tree, an installed data folder, the browser's packed
// file system and a phone's app package.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::assets {

/// A missing, empty or damaged asset file: what() is one line, "FILE: what is wrong".
class AssetError : public std::runtime_error {
 public:
  AssetError(std::string file, const std::string& problem);
  const std::string& file() const { return file_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string file_, problem_;
};

/// A whole file by its full name through SDL_RWops, as the asset source reads (a phone's app
/// package, the browser's files), for files that are not assets too (input scripts, saved state,
/// caches); empty when it cannot be opened. An empty file gives an empty text. `limit` bytes at
/// most (a header).
std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit = SIZE_MAX);

class AssetSource {
 public:
  explicit AssetSource(std::string root) : root_(std::move(root)) {}
  const std::string& root() const { return root_; }
  /// The file's full name, as errors name it.
  std::string pathOf(std::string_view relative) const;
  /// The whole file. Throws AssetError when it cannot be opened or read, or is empty.
  std::vector<uint8_t> read(std::string_view relative) const;
  /// The first `count` bytes, or fewer when the file is shorter (headers). Throws as read().
  std::vector<uint8_t> readHead(std::string_view relative, size_t count) const;
  bool exists(std::string_view relative) const;

 private:
  std::vector<uint8_t> readUpTo(std::string_view relative, size_t limit) const;
  std::string root_;
};

}  // namespace engine::assets
