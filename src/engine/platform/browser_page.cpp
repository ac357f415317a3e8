#include "engine/platform/browser_page.h"

#include "engine/app/Application.h"
#include "engine/app/Lifecycle.h"
#include "engine/core/World.h"
#include "engine/gui/Pressable.h"
#include "engine/platform/sdl_input.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

namespace engine::window::browser {

SDL_DisplayOrientation OrientationForAngle(int degrees) {
  switch (((degrees % 360) + 360) % 360) {
    case 90: return SDL_ORIENTATION_LANDSCAPE;  // turned counter-clockwise: the right side is up
    case 180: return SDL_ORIENTATION_PORTRAIT_FLIPPED;
    case 270: return SDL_ORIENTATION_LANDSCAPE_FLIPPED;
    default: return SDL_ORIENTATION_PORTRAIT;
  }
}

engine::Vector3 TiltFromMotion(engine::Vector3 reaction, int screenAngle) {
  return SdlInput::ToScreenFrame(-reaction / SDL_STANDARD_GRAVITY, OrientationForAngle(screenAngle));
}

#ifdef __EMSCRIPTEN__

namespace {

struct Page {
  World* world = nullptr;
  bool hidden = false;
  std::optional<engine::Vector3> tilt;
  std::function<std::string()> report;
  std::string reportText;  // kept alive for the page to copy out
};

Page& ThePage() {
  static Page p;
  return p;
}

EM_JS(void, SetAudioSuspended, (int suspended), {
  const ctx = Module["SDL2"] && Module["SDL2"].audioContext;
  if (!ctx) return;
  if (suspended) ctx.suspend(); else ctx.resume();
});

// A page cannot close its tab: after the game's Exit it says so instead of freezing on the last frame.
EM_JS(void, ShowClosed, (), {
  Module["gameClosed"] = true;
  if (Module["showNotice"]) Module["showNotice"]("Corvane has closed. Reload the page to fly again.");
});

EM_JS(int, PageCanInstall, (), {
  return Module["canInstall"] && Module["canInstall"]() ? 1 : 0;
});
EM_JS(void, PageInstall, (), {
  if (Module["install"]) Module["install"]();
});

EM_JS(int, ScreenAngle, (), {
  if (screen.orientation && typeof screen.orientation.angle === "number") return screen.orientation.angle;
  return typeof window.orientation === "number" ? window.orientation : 0;
});

// The insets the page's CSS reports, in CSS pixels (a probe element padded by env()).
EM_JS(void, ReadSafeArea, (float* out), {
  var probe = document.getElementById("corvane-safe-area");
  if (!probe) {
    probe = document.createElement("div");
    probe.id = "corvane-safe-area";
    probe.style.cssText = "position:fixed;visibility:hidden;pointer-events:none;padding:env(safe-area-inset-top) " +
                          "env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)";
    document.body.appendChild(probe);
  }
  var cs = getComputedStyle(probe);
  var v = [cs.paddingLeft, cs.paddingTop, cs.paddingRight, cs.paddingBottom];
  for (var i = 0; i < 4; i++) HEAPF32[(out >> 2) + i] = parseFloat(v[i]) || 0;
});

// A hidden tab is the app in the background: the game pauses (a level shows its pause panel on
// the return), the audio is suspended, and the page copies the saved settings to IndexedDB.
EM_JS(void, PersistNow, (), {
  if (Module["persistNow"]) Module["persistNow"]();
});

void SetHidden(bool hidden) {
  Page& p = ThePage();
  if (hidden == p.hidden || !p.world) return;
  p.hidden = hidden;
  if (hidden) {
    engine::Lifecycle::EnterBackground(*p.world);
    PersistNow();
  } else {
    engine::Lifecycle::EnterForeground(*p.world);
  }
  SetAudioSuspended(hidden ? 1 : 0);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  SetHidden(e->hidden != 0);
  return EM_FALSE;
}

EM_BOOL OnMotion(int, const EmscriptenDeviceMotionEvent* e, void*) {
  if (!(e->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY)) return EM_FALSE;
  engine::Vector3 reaction{static_cast<float>(e->accelerationIncludingGravityX),
                           static_cast<float>(e->accelerationIncludingGravityY),
                           static_cast<float>(e->accelerationIncludingGravityZ)};
  ThePage().tilt = TiltFromMotion(reaction, ScreenAngle());
  return EM_FALSE;
}

}  // namespace

bool InBrowser() { return true; }

void Attach(World& world) {
  Page& p = ThePage();
  p.world = &world;
  p.hidden = false;
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  emscripten_set_devicemotion_callback(nullptr, EM_FALSE, OnMotion);
  engine::Application::setInstaller([] { return PageCanInstall() == 1; }, [] { PageInstall(); });
  EmscriptenVisibilityChangeEvent now;
  if (emscripten_get_visibility_status(&now) == EMSCRIPTEN_RESULT_SUCCESS && now.hidden) SetHidden(true);
}

void Detach() {
  Page& p = ThePage();
  if (p.hidden) SetHidden(false);
  emscripten_set_devicemotion_callback(nullptr, EM_FALSE, nullptr);
  engine::Application::setInstaller(nullptr, nullptr);
  if (p.world && p.world->app.quit) ShowClosed();
  p.world = nullptr;
}

std::optional<engine::Vector3> MotionTilt() { return ThePage().tilt; }

engine::SafeInsets SafeAreaInsets(int drawableW, int windowW) {
  float css[4] = {0, 0, 0, 0};
  ReadSafeArea(css);
  const float k = windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1.0f;
  return {css[0] * k, css[1] * k, css[2] * k, css[3] * k};
}

void SetReportSource(std::function<std::string()> source) { ThePage().report = std::move(source); }

EM_JS(void, PageMark, (const char* name), {
  if (typeof performance !== "undefined" && performance.mark) performance.mark("corvane " + UTF8ToString(name));
});

void Mark(const char* name) { PageMark(name); }

}  // namespace engine::window::browser

// The page's scripts call this through corvane.report(); the text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* corvane_page_report() {
  using engine::window::browser::ThePage;
  auto& p = ThePage();
  p.reportText = p.report ? p.report() : "{}";
  return p.reportText.c_str();
}

// Where a tap would press the named button (object name or caption) now, in device pixels (origin
// bottom-left) with the drawable's size, or null when none shows or it cannot be pressed.
extern "C" EMSCRIPTEN_KEEPALIVE const char* corvane_page_find(const char* name) {
  using engine::window::browser::ThePage;
  auto& p = ThePage();
  static std::string text;
  text = "null";
  if (p.world && name) {
    if (auto found = engine::gui::findPressable(*p.world, name)) {
      // Device pixels over the whole drawable, so the page maps them onto the canvas as shown.
      const engine::ScreenState& sc = p.world->screen;
      const engine::Vector2 at = sc.deviceFromTouch(*found);
      text = "{\"x\":" + std::to_string(at.x) + ",\"y\":" + std::to_string(at.y) +
             ",\"width\":" + std::to_string(sc.deviceWidth) + ",\"height\":" + std::to_string(sc.deviceHeight) + "}";
    }
  }
  return text.c_str();
}

// The back gesture (the page's history) as the device's back key: Escape pressed and released.
extern "C" EMSCRIPTEN_KEEPALIVE void corvane_page_back() {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE int corvane_page_hidden() { return engine::window::browser::ThePage().hidden ? 1 : 0; }

#else

bool InBrowser() { return false; }
void Attach(World&) {}
void Detach() {}
std::optional<engine::Vector3> MotionTilt() { return std::nullopt; }
engine::SafeInsets SafeAreaInsets(int, int) { return {}; }
void SetReportSource(std::function<std::string()>) {}
void Mark(const char*) {}

}  // namespace engine::window::browser

#endif
