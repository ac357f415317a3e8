#pragma once
// Time of the current world: frame delta, fixed step, unscaled delta, game time, time scale.
#include <string>

namespace engine {

// Limits at the engine's edge: values outside them come from broken data or clocks, and would
// stall the loop (a 1e-8 s step asks for millions of physics steps a frame) or poison game time.
inline constexpr float kMinFixedDeltaTime = 0.001f;  ///< s; 1000 physics steps a second
inline constexpr float kMaxFixedDeltaTime = 1.0f;    ///< s
inline constexpr float kMaxTimeScale = 100.0f;
inline constexpr double kMaxFrameDelta = 1.0;        ///< s of real time one frame may count
/// A finite fixed step from kMinFixedDeltaTime to kMaxFixedDeltaTime.
bool fixedDeltaTimeAllowed(float dt);
/// "0.001 to 1", for messages.
std::string fixedDeltaTimeRange();

struct TimeState {
  double time = 0;            ///< game time at the start of this frame
  double fixedTime = 0;       ///< game time of the current or last fixed step
  double unscaledTime = 0;
  float deltaTime = 0;        ///< frame delta × time scale
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;  ///< caps the fixed steps a slow frame may take
  bool inFixedStep = false;
  long long frameCount = 0;
  long long fixedStepCount = 0;
};

/// Static access for behaviours; reads the current world.
struct Time {
  /// Game time: the fixed step's time inside a physics tick, the frame's otherwise.
  static float time();
  static double timeAsDouble();
  /// The fixed step inside a physics tick, the scaled frame delta otherwise.
  static float deltaTime();
  static float fixedDeltaTime();
  /// Outside the allowed range (see kMinFixedDeltaTime) the step stays and a line is logged.
  static void setFixedDeltaTime(float dt);
  static float unscaledDeltaTime();
  static float unscaledTime();
  static float timeScale();
  /// Clamped to [0, kMaxTimeScale]; a value that is not a number is refused with a log line.
  static void setTimeScale(float s);
  static long long frameCount();
};

}  // namespace engine
