// Placeholder until the window layer lands: window mode reports itself unavailable.
#include "engine/window/WindowApp.h"

#include <iostream>

namespace engine::window {

int run(World&, const WindowConfig&, const SessionHooks&, WindowStats&) {
  std::cerr << "corvane: window mode is not available in this build yet; use --headless\n";
  return 2;
}

bool probe() { return false; }

}  // namespace engine::window
