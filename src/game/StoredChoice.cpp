/*
 * Brings two saved numbers into range as they are read, reporting a replaced value through problem
 * and leaving the store unchanged.
 */
#include "game/StoredChoice.h"

#include <climits>

#include "progress/SavedProgress.h"

int StoredLevel(std::string* problem) {
  const int v = progress::Read(progress::Level);
  int level = v < 0 ? 0 : (v > INT_MAX - 2 ? INT_MAX - 2 : v);
  if (level != v && problem) *problem = "GAME: stored Level " + std::to_string(v) + " is out of range; playing level " + std::to_string(level);
  return level;
}

int StoredAircraft(size_t count, std::string* problem) {
  const int v = progress::Read(progress::Weapon);
  if (v >= 0 && static_cast<size_t>(v) < count) return v;
  if (problem) *problem = "GAME: stored weapon " + std::to_string(v) + " names no aircraft; using aircraft 0";
  // A count of 0 also ends here, and then 0 is no valid index.
  return 0;
}
