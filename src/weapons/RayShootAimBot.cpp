/*
 * Points the shot at Target on enable; a missing target, or one at the shot's own position, leaves
 * the rotation unchanged.
 */
#include "weapons/RayShootAimBot.h"

namespace TolmWeaponSystem {

void RayShootAimBot::OnEnable() {
  if (!Target) return;
  const engine::Vector3 dir = (Target->transform().position() - transform().position()).normalized();
  if (dir != engine::Vector3::zero()) transform().setRotation(engine::Quaternion::LookRotation(dir, engine::Vector3::up()));
}

CORVANE_COMPONENT(RayShootAimBot)

}  // namespace TolmWeaponSystem
