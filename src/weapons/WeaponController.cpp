/*
 * Runs a vehicle's weapons through one list and one index, CurrentWeapon. Awake() gathers the
 * launchers, Start() hands them their settings, and Update() derives each launcher's OnActive from
 * the index again every frame. The index may point outside the list or at a launcher that is gone;
 * entry() turns both into nullptr, which callers treat as no weapon.
 */
#include "weapons/WeaponController.h"

#include "engine/visual/MeshRenderer.h"
#include "weapons/WeaponLauncher.h"

namespace TolmWeaponSystem {

void WeaponController::Reflect(engine::Fields<WeaponController>& f) {
  f.Field("TargetTag", &WeaponController::TargetTag);
  f.Field("WeaponLists", &WeaponController::WeaponLists);
  f.Field("CurrentWeapon", &WeaponController::CurrentWeapon);
  f.Field("ShowCrosshair", &WeaponController::ShowCrosshair);
  f.Method<int>("LaunchWeapon", &WeaponController::LaunchWeapon);
  f.Method("LaunchWeapon", static_cast<void (WeaponController::*)()>(&WeaponController::LaunchWeapon));
  f.Method("SwitchWeapon", &WeaponController::SwitchWeapon);
}

WeaponLauncher* WeaponController::entry(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= WeaponLists.size()) return nullptr;
  return WeaponLists[static_cast<size_t>(index)].get();
}

void WeaponController::Awake() {
  // Self first, then active descendants in hierarchy order.
  std::vector<WeaponLauncher*> found = gameObject().GetComponentsInChildren<WeaponLauncher>();
  if (found.empty()) return;  // keep a designer-set list
  WeaponLists.clear();
  for (WeaponLauncher* w : found) {
    w->TargetTag = TargetTag;
    WeaponLists.emplace_back(w);
  }
}

void WeaponController::Start() {
  for (auto& w : WeaponLists) {
    if (!w) continue;
    // Handed over again for a designer-set list, which Awake() leaves untouched, and for tags
    // replaced since then.
    w->TargetTag = TargetTag;
    w->ShowCrosshair = ShowCrosshair;
  }
}

void WeaponController::Update() {
  // All are cleared first, so an index without a launcher leaves none active.
  for (auto& w : WeaponLists)
    if (w) w->OnActive = false;
  if (WeaponLauncher* w = entry(CurrentWeapon)) w->OnActive = true;
}

void WeaponController::LaunchWeapon(int index) {
  // Stored even when no such entry exists; the parameterless LaunchWeapon() then does nothing
  // until a valid weapon is selected.
  CurrentWeapon = index;
  if (WeaponLauncher* w = entry(index)) w->Shoot();
}

void WeaponController::LaunchWeapon() {
  if (WeaponLauncher* w = entry(CurrentWeapon)) w->Shoot();
}

void WeaponController::SwitchWeapon() {
  CurrentWeapon += 1;
  // With three weapons, 2 becomes 3 and wraps to 0. The cast makes a negative index huge, so it
  // wraps to 0 too, as does any index on an empty list.
  if (static_cast<size_t>(CurrentWeapon) >= WeaponLists.size()) CurrentWeapon = 0;
  for (size_t i = 0; i < WeaponLists.size(); ++i)
    if (WeaponLists[i]) WeaponLists[i]->OnActive = static_cast<int>(i) == CurrentWeapon;
}

WeaponLauncher* WeaponController::GetCurrentWeapon() const { return entry(CurrentWeapon); }

void WeaponController::HideWeapon(engine::GameObject* weapon, bool show) {
  if (!weapon) return;
  for (engine::MeshRenderer* r : weapon->GetComponentsInChildren<engine::MeshRenderer>()) r->setEnabled(show);
}

CORVANE_COMPONENT(WeaponController)

}  // namespace TolmWeaponSystem
