/*
 * Turns launcher state into display strings: titles are built from object names character by
 * character, ammunition from the launcher's counters.
 */
#include "hud/WeaponTitle.h"

#include <cctype>
#include <cmath>

#include "engine/core/GameObject.h"
#include "weapons/WeaponLauncher.h"

namespace CorvaneKit {

std::string WeaponTitle(const std::string& objectName) {
  std::string out;
  for (size_t i = 0; i < objectName.size(); ++i) {
    const auto ch = static_cast<unsigned char>(objectName[i]);
    // Only a lower-to-upper step starts a word, so "AIMRack" stays "AIMRACK". The unsigned char
    // casts matter because the cctype functions are undefined for negative values.
    const bool wordStart = i > 0 && std::isupper(ch) && std::islower(static_cast<unsigned char>(objectName[i - 1]));
    if (wordStart || ch == '_') {
      // An underscore becomes one space, and repeated or leading ones add no more.
      if (!out.empty() && out.back() != ' ') out += ' ';
      if (ch == '_') continue;
    }
    out += static_cast<char>(std::toupper(ch));
  }
  return out;
}

std::string WeaponTitle(const TolmWeaponSystem::WeaponLauncher& launcher) {
  return WeaponTitle(launcher.gameObject().name);
}

std::string AmmoText(const TolmWeaponSystem::WeaponLauncher& l) {
  if (l.InfinityAmmo) return "";
  // ReloadingProcess counts down as the reload advances: 0.75 left shows 25%.
  if (l.Ammo < 1 && l.ReloadingProcess > 0)
    return "RELOAD " + std::to_string(static_cast<int>(std::floor((1.0f - l.ReloadingProcess) * 100.0f))) + "%";
  return std::to_string(l.Ammo);
}

}  // namespace CorvaneKit
