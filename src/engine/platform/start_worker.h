#pragma once
// Start-up work that needs no window, run on a thread of its own while the main thread opens the
// window and the GL driver loads (most of a windowed start). Wait() joins it; the work's results
// may be read only after that, and it must not throw. The browser build has no threads, so there
// the work runs at once.
#include <functional>
#include <thread>

namespace engine::window {

class StartWorker {
 public:
  explicit StartWorker(std::function<void()> work);
  ~StartWorker();  // waits
  StartWorker(const StartWorker&) = delete;
  StartWorker& operator=(const StartWorker&) = delete;

  void Wait();

 private:
  std::function<void()> work_;
  std::thread thread_;
};

}  // namespace engine::window
