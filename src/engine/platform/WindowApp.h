#pragma once
// The window mode: an SDL window with GL rendering, audio and input around the run loop's frames.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/loop/RunLoop.h"


namespace engine::window {

struct WindowConfig {
  int width = 1280;
  int height = 720;
  /// Device pixels a point; 0 takes the display's (drawable over window size).
  float density = 0;
  bool fullscreen = false;
  bool unpaced = false;
  /// A software GL driver's raster threads: 0 picks for paced play, -1 leaves it to the driver.
  int rasterThreads = 0;
  /// Fixed 1/60 s per frame (scripted, traced or timed runs), so the simulation matches headless.
  bool deterministic = false;
  /// A person plays although frames are fixed (a recording): the control map starts play.
  bool interactive = false;
  /// Where the devices' input goes; nullptr: the world's input state.
  InputState* deviceInput = nullptr;
  std::string screenshotFile;
  std::optional<double> screenshotAt;  ///< game time
  /// Where linked shader programs are kept between runs; empty keeps none.
  std::string programCacheDir;
};

struct WindowStats {
  double fps = 0;
  double frameMsP50 = 0, frameMsP95 = 0;
  double simMs = 0, renderMs = 0, guiMs = 0;  ///< mean per frame
  double firstFrameMs = 0;  ///< from the process's start to the first frame on screen
  double drawCallsP50 = 0;  ///< the renderer's draw calls in a frame, median over the run
  bool screenshotSaved = false;
  int sceneW = 0, sceneH = 0;  ///< the scene's internal resolution in the last frame
};

/// The window's part of a run (engine/loop/RunLoop): SDL events and input before each frame; the
/// GUI painter, the screenshot, present and pacing after it. While open, the renderer and the
/// audio mixer are a service of the world, at the frame's render step.
class WindowHost {
 public:
  WindowHost();
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  /// Opens the window, the renderer, the GUI, audio and input for a world whose start scene is
  /// loaded. Returns 0, or 1 with a line on stderr (no window, GL context or shaders).
  int open(World& world, const WindowConfig& cfg) noexcept;
  /// The run loop's host calls (engine::FrameHost). Without `screenshotAt` a requested screenshot
  /// is the last frame's; in a browser endFrame hands each frame but the last back to the page.
  bool beginFrame(World& world, double& delta);
  void endFrame(World& world, double frameWorkMs, bool last) noexcept;
  /// Shuts everything down and returns the run's figures.
  WindowStats close() noexcept;

 private:
  struct Parts;
  std::unique_ptr<Parts> p_;
};

/// Whether a window and GL context can be had here (no display → false).
bool probe();

}  // namespace engine::window
