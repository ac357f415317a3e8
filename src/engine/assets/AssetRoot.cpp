#include "engine/assets/AssetRoot.h"

#include <filesystem>
#include <system_error>

#include "engine/assets/AssetPaths.h"

namespace engine::assets {

namespace {

namespace fs = std::filesystem;

// The folder of the running program's real file (links resolved), or empty where the system
// cannot tell.
fs::path ProgramDir() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return exe.parent_path();
#endif
  return {};
}

}  // namespace

std::string DefaultAssetRoot() {
  fs::path dir = ProgramDir();
  if (!dir.empty()) {
    // The build order names every scene, so a folder without it is no asset folder (a build
    // tree has none beside its programs and falls through to the configured path).
    fs::path installed = (dir / CORVANE_INSTALLED_ASSET_DIR).lexically_normal();
    std::error_code ec;
    if (fs::is_regular_file(installed / "scenes" / "build.json", ec)) return installed.string();
  }
  return CORVANE_ASSET_DIR;
}

}  // namespace engine::assets
