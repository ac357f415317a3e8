// corvane: the game, headless or in a window, and the saved-settings tool.
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Version.h"
#include "cli_options.h"
#include "game_session.h"
#include "prefs_command.h"
#include "engine/platform/WindowApp.h"

// SDL's entry point: where a platform starts programs through SDL (a phone's app package calls
// SDL_main from its Java or Objective-C side) this main is renamed SDL_main; on the desktop and in
// the browser it stays main.
#include <SDL2/SDL_main.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char* argv[]) {
#ifdef __GLIBC__
  // Before any thread starts: one heap for the main thread (the GL calls) and one shared by all
  // the others. A heap per start worker and raster thread left about 0.5 MB of part-used pages
  // resident for the whole run; the start is no slower. MALLOC_ARENA_MAX, when set, decides.
  if (!std::getenv("MALLOC_ARENA_MAX")) mallopt(M_ARENA_MAX, 2);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "prefs") return runPrefsCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
  CliOptions o;
  try {
    o = ParseCli(args);
  } catch (const std::invalid_argument& e) {
    std::cerr << "corvane: " << e.what() << '\n';
    return 2;
  }
  if (o.help) {
    std::cout << CliUsage();
    return 0;
  }
  if (o.version) {
    std::cout << "corvane " << CORVANE_VERSION << '\n';
    return 0;
  }
  if (o.probeWindow) return engine::window::probe() ? 0 : 1;
  return RunGameSession(o);
}
