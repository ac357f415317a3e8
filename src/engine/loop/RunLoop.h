#pragma once
// The run loop, the same for headless and window runs: before each frame the input scripts and
// bots feed the world, then the frame, then the stop conditions. A window adds its part around
// each frame (events before; GUI drawing, screenshot, present and pacing after) as a FrameHost;
// it draws the scene as a service of the world, at the frame's render step.
#include <functional>

namespace engine {

class World;

class FrameHost {
 public:
  virtual ~FrameHost() = default;
  /// Before the frame: platform events and input; sets the frame's delta. False ends the run
  /// (the window closed) before the frame.
  virtual bool beginFrame(World& world, double& delta) = 0;
  /// After the frame, which took `frameWorkMs`; `last` when the run ends with it. In a browser
  /// this hands the frame back to the page (unless last) and returns at its next animation frame,
  /// so it and every caller down from main are noexcept.
  virtual void endFrame(World& world, double frameWorkMs, bool last) noexcept = 0;
};

class RunLoop {
 public:
  /// A headless run's frame: fixed, so runs with one seed repeat exactly.
  static constexpr double kFixedFrame = 1.0 / 60.0;

  /// Before each frame, with the unscaled time that frame will reach (input scripts feed here);
  /// false ends the run before that frame.
  std::function<bool(double unscaledNow)> beforeFrame;
  /// Frames to run; negative runs until the world asks to quit or the host ends the run.
  long long frameLimit = -1;

  /// Runs frames until a stop condition holds (checked before each frame: the frame limit, the
  /// world's quit request). Without a host every frame is kFixedFrame long.
  void run(World& world, FrameHost* host = nullptr) noexcept;
  /// Frames run so far (readable while running).
  long long frames() const { return frames_; }

 private:
  long long frames_ = 0;
};

}  // namespace engine
