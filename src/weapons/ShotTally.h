#pragma once
// Shots fired in this run (a slot of the World), for the report's "stats": allocation and balance
// figures are given per shot, and the player's shots apart from everyone's.
namespace engine {
class GameObject;
}

namespace TolmWeaponSystem {

struct ShotTally {
  long long all = 0;
  long long byPlayer = 0;
};

/// Counts one shot of a launcher whose owner is `owner` (may be null).
void CountShot(engine::GameObject& launcher, const engine::GameObject* owner);

}  // namespace TolmWeaponSystem
