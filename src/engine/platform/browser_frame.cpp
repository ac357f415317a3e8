// Compiled without exception handling in the browser build: a call that may throw goes through a
// JavaScript trampoline there, and the wait below cannot be suspended through one.
#include "engine/platform/browser_frame.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

// Marks the first frame for the page (its loading screen, the time to first frame), then waits.
EM_ASYNC_JS(void, WaitForAnimationFrame, (), {
  if (!Module["firstFrameMs"]) {
    Module["firstFrameMs"] = performance.now();
    if (Module["onFirstFrame"]) Module["onFirstFrame"]();
  }
  await new Promise(resolve => requestAnimationFrame(() => resolve()));
});

}  // namespace

void engine::window::browser::HandOverFrame() noexcept { WaitForAnimationFrame(); }

#else

void engine::window::browser::HandOverFrame() noexcept {}

#endif
