#pragma once
// The window mode's entry: an SDL window with GL rendering, audio and input around World::frame.
#include <functional>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace engine::window {

struct WindowConfig {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool unpaced = false;
  /// A software GL driver's raster threads: 0 picks for paced play, -1 leaves it to the driver.
  int rasterThreads = 0;
  /// Fixed 1/60 s per frame (scripted, traced or timed runs), so the simulation matches headless.
  bool deterministic = false;
  std::string screenshotFile;
  std::optional<double> screenshotAt;  ///< game time
  /// Where linked shader programs are kept between runs; empty keeps none.
  std::string programCacheDir;
};

struct SessionHooks {
  /// Loads the start scene; returns what went wrong, or "" when it loaded. run() calls it on
  /// another thread while the window opens, so it may touch only the world; a failure ends run()
  /// with its message on stderr and exit code 2.
  std::function<std::string()> load;
  /// Before each frame, with the unscaled time the frame will reach (input scripts feed here).
  std::function<void(double unscaledNow)> beforeFrame;
  /// After each frame: true to end the session (time limit reached, quit requested).
  std::function<bool()> shouldStop;
};

struct WindowStats {
  double fps = 0;
  double frameMsP50 = 0, frameMsP95 = 0;
  double simMs = 0, renderMs = 0, guiMs = 0;  ///< mean per frame
  double firstFrameMs = 0;  ///< from the process's start to the first frame on screen
  bool screenshotSaved = false;
};

/// Runs until the window closes or the hooks stop it; returns the process exit code (1, with a
/// line on stderr, when no window or GL context can be had). Without `screenshotAt` a requested
/// screenshot is the run's last frame. In a browser each frame is handed back to the browser from
/// inside this call, which needs every call on the way down from main to be noexcept (an exception
/// escaping it ends the program either way).
int run(World& world, const WindowConfig& cfg, const SessionHooks& hooks, WindowStats& stats) noexcept;
/// Whether a window and GL context can be had here (no display → false).
bool probe();
/// Records the generated textures' pixel sizes and the sounds' lengths with the engine's asset
/// handles (Texture::width, AudioClip::length). No window needed; run() calls it, and a headless
/// run that should lay out its GUI exactly as the window does can call it too.
void registerAssetInfo();

}  // namespace engine::window
