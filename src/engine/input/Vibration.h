#pragma once
// The device's vibration motor as a small service: behaviours ask for a pulse, and the platform
// plays the pulses asked for in a frame (SDL haptics and controller rumble natively,
// navigator.vibrate in a browser). Headless runs keep the requests, so tests and reports see them.
#include <vector>

namespace engine {

struct VibrationPulse {
  float seconds = 0;   ///< how long the motor runs
  float strength = 1;  ///< 0..1; a phone's motor has one strength and ignores it
};

/// Per-run queue (a World slot): requests wait here until the platform takes them.
class VibrationQueue {
 public:
  /// Pulses that are not finite or not positive are dropped; the rest are limited to 2 s and 0..1,
  /// so a bad field cannot leave a motor running.
  void request(VibrationPulse p);
  /// The pulses asked for since the last call, oldest first.
  std::vector<VibrationPulse> take();
  /// Every pulse ever accepted in this run.
  int requested() const { return requested_; }

 private:
  std::vector<VibrationPulse> pending_;
  int requested_ = 0;
};

/// Static access for behaviours.
struct Vibration {
  static void Vibrate(float seconds, float strength = 1);
};

}  // namespace engine
