#pragma once
// The menu's notice that the level it opened could not be loaded: what happened, the log line that
// says why below it, and OK (CloseNotice) to close it. Retained widgets made last, so they draw
// above every panel, behind a backdrop that keeps taps from the panels under it.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class LoadFailureNotice {
 public:
  static constexpr const char* kTitle = "The level could not be loaded";

  /// Shows the notice (replacing one that shows); OK calls "CloseNotice" on `owner`.
  void show(engine::GameObject& owner, const std::string& logLine);
  void close();
  bool showing() const { return static_cast<bool>(root_); }

 private:
  engine::Ref<engine::GameObject> root_;
};
