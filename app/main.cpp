// corvane: the game, headless or in a window, and the saved-settings tool.
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli_options.h"
#include "game_session.h"
#include "prefs_command.h"
#include "engine/window/WindowApp.h"

int main(int argc, char** argv) {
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
  if (o.probeWindow) return engine::window::probe() ? 0 : 1;
  return RunGameSession(o);
}
