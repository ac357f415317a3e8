#pragma once
// What the player reads for a launcher: its object's name in capitals, words split where the
// name's case changes ("MissileRack" → "MISSILE RACK").
#include <string>

namespace TolmWeaponSystem {
class WeaponLauncher;
}

namespace CorvaneKit {

std::string WeaponTitle(const std::string& objectName);
std::string WeaponTitle(const TolmWeaponSystem::WeaponLauncher& launcher);
/// The selected weapon's ammunition, or its reload progress while it reloads ("RELOAD 37%"),
/// or nothing for unlimited ammunition.
std::string AmmoText(const TolmWeaponSystem::WeaponLauncher& launcher);

}  // namespace CorvaneKit
