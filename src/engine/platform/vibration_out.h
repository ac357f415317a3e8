#pragma once
// Plays the frame's vibration requests on what the platform has: in a browser the page's
// navigator.vibrate; natively SDL's haptic device (a phone's motor) and the rumble of open game
// controllers. Where there is none, the requests are taken and dropped.
#include <SDL2/SDL.h>

#include <vector>

namespace engine {
class World;
}

namespace engine::window {

class VibrationOut {
 public:
  VibrationOut() = default;
  VibrationOut(const VibrationOut&) = delete;
  VibrationOut& operator=(const VibrationOut&) = delete;
  ~VibrationOut() { close(); }
  /// Lets go of the haptic device (before SDL shuts down).
  void close();

  /// Once a frame: plays (and removes) the pulses asked for since the last call.
  void play(World& world, const std::vector<SDL_GameController*>& pads);

 private:
  void openHaptic();
  bool tried_ = false;  ///< the haptic device is opened on the first pulse only
  SDL_Haptic* haptic_ = nullptr;
  bool subsystem_ = false;
};

}  // namespace engine::window
