/*
 * Gives behaviours static access to the current world's quit flag, links and screen size. What
 * only the platform can do goes through callbacks the window layer installs; with none set, links
 * are still checked and recorded, and installing does nothing.
 */
#include "engine/app/Application.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
std::function<void(const std::string&)>& opener() {
  static std::function<void(const std::string&)> o;
  return o;
}
bool startsWithNoCase(const std::string& s, const char* prefix) {
  size_t n = std::char_traits<char>::length(prefix);
  if (s.size() <= n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

void Application::Quit() { World::require().app.quit = true; }

bool Application::OpenURL(const std::string& url) {
  World& w = World::require();
  // Blanks and control characters are refused anywhere in the link; bytes from 0x80 up pass, which
  // the unsigned parameter ensures.
  bool ok = (startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://")) &&
            std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f || c == ' '; });
  if (!ok) {
    w.app.rejectedUrls.push_back(url);
    w.log.write("APP: refused to open a link that is not http or https");
    return false;
  }
  w.app.openedUrls.push_back(url);
  if (opener()) opener()(url);
  return true;
}

void Application::setUrlOpener(std::function<void(const std::string&)> o) { opener() = std::move(o); }

namespace {
struct Installer {
  std::function<bool()> can;
  std::function<void()> install;
};
Installer& installer() {
  static Installer i;
  return i;
}
}  // namespace

bool Application::CanInstall() { return installer().can && installer().can(); }
void Application::Install() {
  // Asks again, because the platform's offer may have gone since the caller last checked.
  if (CanInstall() && installer().install) installer().install();
}
void Application::setInstaller(std::function<bool()> canInstall, std::function<void()> install) {
  installer() = {std::move(canInstall), std::move(install)};
}

int Screen::width() { return World::require().screen.width; }
int Screen::height() { return World::require().screen.height; }
ScreenState::Orientation Screen::orientation() { return World::require().screen.orientation(); }

}  // namespace engine
