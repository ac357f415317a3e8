#pragma once
// Quitting, opening store links, screen size: for behaviours.
#include <string>

#include "engine/core/World.h"

namespace engine {

struct Application {
  static void Quit();
  /// Only http and https links open; anything else is refused and logged.
  static bool OpenURL(const std::string& url);
  /// The window layer opens accepted links with the desktop's handler; headless only records.
  static void setUrlOpener(std::function<void(const std::string&)> opener);
  /// Whether the platform offers to install the game as an app now (a browser's install prompt);
  /// Install() asks the platform to show its prompt. Without an installer: false, and nothing.
  static bool CanInstall();
  static void Install();
  /// The window layer sets these in a browser that can install pages.
  static void setInstaller(std::function<bool()> canInstall, std::function<void()> install);
};

struct Screen {
  static int width();
  static int height();
  static ScreenState::Orientation orientation();
};

}  // namespace engine
