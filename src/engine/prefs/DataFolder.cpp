// Where the saved settings live by default: the platform's folder for an app's own data.
#include <SDL2/SDL_filesystem.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/prefs/PrefsStore.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// $XDG_DATA_HOME is only used when it is an absolute path (the XDG rules call a relative or empty
// one invalid); SDL would take any value as it is, so an invalid one is left out of its sight.
bool xdgDataHomeUsable() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  return xdg && *xdg && fs::path(xdg).is_absolute();
}

}  // namespace

std::string PrefsStore::defaultDataDir() {
#ifdef __EMSCRIPTEN__
  // The page mounts an IndexedDB-backed folder and names it in XDG_DATA_HOME; SDL's own browser
  // folder lives in memory and would forget everything at a reload.
  if (!xdgDataHomeUsable()) return {};
  return (fs::path(std::getenv("XDG_DATA_HOME")) / "corvane").string();
#else
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && !xdgDataHomeUsable()) {
    // As the XDG rules say for an unusable value: the default under $HOME.
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    const fs::path dir = fs::path(home) / ".local" / "share" / "corvane";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return ec ? std::string{} : dir.string();
  }
  std::string dir;
  if (char* pref = SDL_GetPrefPath("", "corvane")) {
    dir = pref;
    SDL_free(pref);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  }
  return dir;
#endif
}

}  // namespace engine
