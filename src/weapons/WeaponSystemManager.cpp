/*
 * Finds the scene's pool manager on Awake and publishes it through WeaponSystem::Pool for the
 * weapon classes.
 */
#include "weapons/WeaponSystemManager.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "weapons/WeaponSystem.h"

namespace TolmWeaponSystem {

void WeaponSystemManager::Awake() { WeaponSystem::Pool = engine::FindObjectOfType<ObjectPoolManager>(); }

CORVANE_COMPONENT(WeaponSystemManager)

}  // namespace TolmWeaponSystem
