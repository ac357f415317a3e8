/*
 * Opens files through SDL_RWops and copies them into memory in chunks of at most 16 KiB, until a
 * byte limit or the end of the data. ReadWholeFile takes a full path and reports a failed open as
 * nullopt. The AssetSource reads put the root before the path, meet in readUpTo and throw
 * AssetError when the open fails or no bytes arrive.
 */
#include "engine/assets/AssetSource.h"

#include <SDL2/SDL_rwops.h>

#include <algorithm>
#include <limits>

namespace engine::assets {

AssetError::AssetError(std::string file, const std::string& problem)
    : std::runtime_error(file + ": " + problem), file_(std::move(file)), problem_(problem) {}

std::string AssetSource::pathOf(std::string_view relative) const {
  if (root_.empty()) return std::string(relative);
  return root_ + "/" + std::string(relative);
}

std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return std::nullopt;
  std::string out;
  char chunk[16384];
  for (size_t got; out.size() < limit && (got = SDL_RWread(rw, chunk, 1, std::min(sizeof chunk, limit - out.size()))) > 0;)
    out.append(chunk, got);
  SDL_RWclose(rw);
  return out;
}

bool AssetSource::exists(std::string_view relative) const {
  SDL_RWops* rw = SDL_RWFromFile(pathOf(relative).c_str(), "rb");
  if (rw) SDL_RWclose(rw);
  return rw != nullptr;
}

std::vector<uint8_t> AssetSource::readUpTo(std::string_view relative, size_t limit) const {
  const std::string file = pathOf(relative);
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) throw AssetError(file, "cannot open the file");
  std::vector<uint8_t> out;
  const Sint64 size = SDL_RWsize(rw);
  // SDL_RWsize is negative when the size is unknown, and the cast would make that a huge count.
  // The size only saves reallocations; the loop ends without it.
  if (size > 0) out.reserve(std::min(static_cast<size_t>(size), limit));
  uint8_t chunk[16384];
  while (out.size() < limit) {
    // With a limit of 33 this asks for 33 bytes, not 16384, so the result never exceeds the limit.
    const size_t want = std::min(sizeof chunk, limit - out.size());
    const size_t got = SDL_RWread(rw, chunk, 1, want);
    if (got == 0) break;
    out.insert(out.end(), chunk, chunk + got);
  }
  SDL_RWclose(rw);
  if (out.empty()) throw AssetError(file, "the file is empty");
  return out;
}

std::vector<uint8_t> AssetSource::read(std::string_view relative) const {
  return readUpTo(relative, std::numeric_limits<size_t>::max());
}

std::vector<uint8_t> AssetSource::readHead(std::string_view relative, size_t count) const {
  return readUpTo(relative, count);
}

}  // namespace engine::assets
