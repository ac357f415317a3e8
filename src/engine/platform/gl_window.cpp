#include "engine/platform/gl_window.h"

#include "engine/gfx/gl_api.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine::window {

namespace {

constexpr long long kPixelsPerRasterThread = 640 * 360;
constexpr const char* kRasterThreadsVariable = "LP_NUM_THREADS";

}  // namespace

int RasterThreadsFor(const WindowOptions& o, int width, int height, int cores) {
  if (o.rasterThreads > 0) return o.rasterThreads;
  if (o.rasterThreads == WindowOptions::kDriverRasterThreads || !o.vsync || std::getenv(kRasterThreadsVariable)) return 0;
  const long long pixels = static_cast<long long>(std::max(width, 1)) * std::max(height, 1);
  const long long wanted = (pixels + kPixelsPerRasterThread - 1) / kPixelsPerRasterThread;
  return static_cast<int>(std::clamp<long long>(wanted, 1, std::max(cores, 1)));
}

RasterThreadsEnv::RasterThreadsEnv(const WindowOptions& o) {
  int pixelsW = o.width, pixelsH = o.height;
  SDL_DisplayMode desktop{};
  if (o.fullscreen && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) pixelsW = desktop.w, pixelsH = desktop.h;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  const int threads = RasterThreadsFor(o, pixelsW, pixelsH, SDL_GetCPUCount());
  if (threads <= 0) return;
  const char* old = std::getenv(kRasterThreadsVariable);
  had_ = old != nullptr;
  if (old) old_ = old;
  setenv(kRasterThreadsVariable, std::to_string(threads).c_str(), 1);
  set_ = true;
}

RasterThreadsEnv::~RasterThreadsEnv() {
  if (!set_) return;
  if (had_)
    setenv(kRasterThreadsVariable, old_.c_str(), 1);
  else
    unsetenv(kRasterThreadsVariable);
}

GlWindow::~GlWindow() { Destroy(); }

bool GlWindow::Create(const WindowOptions& o, std::string* error) {
  Destroy();
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    Destroy();
    return false;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot initialise SDL video");
  videoInit_ = true;
  // With no display SDL falls back to drivers that show nothing; a window nobody can see is a
  // failure unless SDL_VIDEODRIVER asked for one (tests, benchmarks, screenshots without X).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && !(asked && std::strstr(asked, driver))) {
    if (error) *error = "no display to open a window on (SDL_VIDEODRIVER=offscreen renders without one)";
    Destroy();
    return false;
  }
#ifdef __EMSCRIPTEN__
  gles_ = true;  // a browser canvas offers WebGL2, which is GLES 3.0
  // The window loop hands each frame to the browser itself (browser::HandOverFrame); SDL's own
  // wait inside the swap would be a second one, on a timer instead of the display.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
#else
  gles_ = o.gles;
#endif
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles_ ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles_ ? 0 : 3);
  if (!gles_) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, o.guiOverlay ? 0 : 24);
  if (o.guiOverlay) SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!window_) return fail("cannot open a window");
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return fail(gles_ ? "cannot create a GLES 3.0 (WebGL2) context" : "cannot create an OpenGL 3.3 core context");
  if (SDL_GL_MakeCurrent(window_, context_) != 0) return fail("cannot make the GL context current");
  // Mesa may hand back a newer version than asked; anything older than what we asked is unusable.
  if (GlVersion() < 30 || (!gles_ && GlVersion() < 33)) {
    if (error) *error = "the GL context is older than " + std::string(gles_ ? "GLES 3.0" : "OpenGL 3.3");
    Destroy();
    return false;
  }
  SetVsync(o.vsync);
  return true;
}

void GlWindow::Destroy() {
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoInit_ = false;
}

void GlWindow::DrawableSize(int* w, int* h) const {
  *w = *h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, w, h);
}

void GlWindow::WindowSize(int* w, int* h) const {
  *w = *h = 0;
  if (window_) SDL_GetWindowSize(window_, w, h);
}

void GlWindow::Swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

bool GlWindow::SetVsync(bool on) {
#ifdef __EMSCRIPTEN__
  (void)on;  // the browser paces frames itself, one per animation frame
  vsync_ = true;
#else
  // Adaptive vsync first where it exists (fewer stalls when a frame runs late), then plain.
  if (!on) {
    SDL_GL_SetSwapInterval(0);
    vsync_ = false;
  } else {
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  }
#endif
  return vsync_;
}

}  // namespace engine::window
