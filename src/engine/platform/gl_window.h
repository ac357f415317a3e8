// An SDL window with an OpenGL 3.3 core context (or GLES 3.0 where asked), loaded through libepoxy.
// Works with any SDL video driver, including "offscreen" (Mesa without an X server) for tests.
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace engine::window {

struct WindowOptions {
  std::string title = "Corvane";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;  // desktop fullscreen: the display's own resolution
  bool resizable = true;
  bool highDpi = true;      // drawable in physical pixels on high-density screens
  bool hidden = false;      // tests and probes
  bool gles = false;        // GLES 3.0 context instead of desktop GL 3.3 core
  bool vsync = true;        // pace frames to the display
  /// The framebuffer holds only the GUI over a scene drawn on another surface (a browser's scene
  /// canvas): with alpha to show the scene through, and no depth buffer, which nothing would use.
  bool guiOverlay = false;
  /// Threads a software GL driver (Mesa's llvmpipe; GPU drivers ignore it) draws with:
  /// kAutoRasterThreads picks for a paced window and leaves an unpaced one to the driver, which
  /// also decides where LP_NUM_THREADS is set; kDriverRasterThreads always leaves it to the driver.
  int rasterThreads = kAutoRasterThreads;

  static constexpr int kAutoRasterThreads = 0;
  static constexpr int kDriverRasterThreads = -1;

  /// An unpaced, invisible window of exactly this many pixels (tests, benchmarks, probes).
  static WindowOptions Hidden(int w, int h) {
    WindowOptions o;
    o.width = w;
    o.height = h;
    o.hidden = true;
    o.highDpi = false;
    o.vsync = false;
    return o;
  }
};

/// The raster threads to ask of a software GL driver for these options, or 0 to leave the count to
/// the driver. A paced window gets one thread for every 640x360 of its pixels (at least one, at
/// most one a core): enough to draw at the display's rate with room to spare. The driver's own
/// count, a thread a core, costs a third more CPU time for the same frames (hand-offs, cold caches).
int RasterThreadsFor(const WindowOptions& options, int width, int height, int cores);

/// Sets LP_NUM_THREADS to what RasterThreadsFor picks for a window with these options, and puts
/// back what was there when it ends, so that programs the game starts (a browser for a link) do
/// not inherit it. setenv is not safe while another thread reads the environment, so no thread of
/// the game's may run while it is set; the driver reads the value once, when the window's GL is
/// first loaded.
class RasterThreadsEnv {
 public:
  explicit RasterThreadsEnv(const WindowOptions& options);
  ~RasterThreadsEnv();
  RasterThreadsEnv(const RasterThreadsEnv&) = delete;
  RasterThreadsEnv& operator=(const RasterThreadsEnv&) = delete;

 private:
  std::string old_;
  bool had_ = false;
  bool set_ = false;
};

class GlWindow {
 public:
  GlWindow() = default;
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // Initialises SDL video, opens the window and makes its context current. False, with a one-line
  // reason in *error, when there is no display or no suitable GL.
  bool Create(const WindowOptions& options, std::string* error);
  void Destroy();

  SDL_Window* Sdl() const { return window_; }
  SDL_GLContext Context() const { return context_; }
  bool Valid() const { return context_ != nullptr; }
  bool IsGles() const { return gles_; }

  // Size of the GL drawable in pixels (larger than the window size on high-DPI screens).
  void DrawableSize(int* w, int* h) const;
  // Size in window coordinates (what SDL mouse events report).
  void WindowSize(int* w, int* h) const;
  void Swap();
  // True when the driver took the swap interval; some refuse it (Xvfb), so pacing falls to us.
  bool SetVsync(bool on);
  bool VsyncTaken() const { return vsync_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool videoInit_ = false;
  bool gles_ = false;
  bool vsync_ = false;
};

}  // namespace engine::window
