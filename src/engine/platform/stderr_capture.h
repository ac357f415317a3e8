#pragma once
// Holds back what libraries print on the standard error stream while it lives: sound drivers
// (ALSA above all) print their own lines when they look for a device that is not there, and those
// belong in the game's log, not in the player's terminal. Main thread, for short spans only.
#include <string>

namespace engine::window {

class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  /// Puts the stream back and returns what was held (at most one pipe's worth; more is dropped).
  std::string finish();

 private:
  [[maybe_unused]] int saved_ = -1;  // unused where the stream cannot be redirected (the browser)
  [[maybe_unused]] int read_ = -1;
};

}  // namespace engine::window
