#pragma once
// Saved selections that index scene data, read so that a value the game never writes (an edited
// or damaged store) cannot index past the scene's lists or make a level unwinnable.
#include <cstddef>
#include <string>

/// "Level", at 0 or above; a negative value plays level 0. The top is kept two below the integer
/// limit so the labels and the completed level (+1, +2) never overflow.
int StoredLevel(std::string* problem = nullptr);
/// "weapon" as an index into lists of `count` aircraft; out of range selects aircraft 0.
int StoredAircraft(size_t count, std::string* problem = nullptr);
