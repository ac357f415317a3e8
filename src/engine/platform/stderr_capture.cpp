/*
 * Swaps the standard error descriptor for a pipe and later drains that pipe into a string, with
 * saved_ at -1 whenever no capture is active.
 */
#include "engine/platform/stderr_capture.h"

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace engine::window {

#if defined(__unix__) && !defined(__EMSCRIPTEN__)

StderrCapture::StderrCapture() {
  int fds[2];
  if (pipe(fds) != 0) return;
  // Neither end blocks: a writer that fills the pipe loses the rest rather than hanging the game.
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  fcntl(fds[1], F_SETFL, O_NONBLOCK);
  std::fflush(stderr);
  saved_ = dup(STDERR_FILENO);
  if (saved_ < 0 || dup2(fds[1], STDERR_FILENO) < 0) {
    if (saved_ >= 0) close(saved_);
    saved_ = -1;
    close(fds[0]);
    close(fds[1]);
    return;
  }
  close(fds[1]);
  read_ = fds[0];
}

StderrCapture::~StderrCapture() { finish(); }

std::string StderrCapture::finish() {
  std::string held;
  // Covers both a failed set-up and a second call, such as the destructor's after an explicit
  // finish().
  if (saved_ < 0) return held;
  // Text still in stdio's buffer must enter the pipe before the switch, or it would come out on
  // the restored stream.
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
  char buf[4096];
  ssize_t n;
  while ((n = read(read_, buf, sizeof buf)) > 0) held.append(buf, static_cast<size_t>(n));
  close(read_);
  read_ = -1;
  return held;
}

#else

StderrCapture::StderrCapture() = default;
StderrCapture::~StderrCapture() = default;
std::string StderrCapture::finish() { return {}; }

#endif

}  // namespace engine::window
