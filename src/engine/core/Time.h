#pragma once
// Time of the current world: frame delta, fixed step, unscaled delta, game time, time scale.
namespace engine {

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
  static void setFixedDeltaTime(float dt);
  static float unscaledDeltaTime();
  static float unscaledTime();
  static float timeScale();
  static void setTimeScale(float s);
  static long long frameCount();
};

}  // namespace engine
