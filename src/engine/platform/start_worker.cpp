#include "engine/platform/start_worker.h"

#include <system_error>

namespace engine::window {

StartWorker::StartWorker(std::function<void()> work) : work_(std::move(work)) {
#ifndef __EMSCRIPTEN__
  try {
    thread_ = std::thread([this] { work_(); });
    return;
  } catch (const std::system_error&) {
    // No thread to be had: the work is done here, only later than it could have been.
  }
#endif
  work_();
}

StartWorker::~StartWorker() { Wait(); }

void StartWorker::Wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace engine::window
