#pragma once
// The allocation scenario shared by the allocation test and benchmark. It brings the counting
// allocator with it, so include it in one source file per executable.
#include "CountingAllocator.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "../support/TestWorld.h"
#include "weapons/WeaponLauncher.h"

namespace testing_support {

// The range with the player turned away from the targets and lifted well above the ground, so held
// fire goes into empty sky.
struct OpenSkyRange {
  /// What a stretch of frames allocated, and the cannon shots fired in it.
  struct Window {
    uint64_t allocations = 0, bytes = 0;
    int frames = 0, shots = 0;
  };
  TestWorld t{1280, 720};
  TolmWeaponSystem::WeaponLauncher* cannon = nullptr;
  OpenSkyRange() {
    t.loadScene("range");
    engine::GameObject* player = t.find("Player");
    player->transform().setPositionAndRotation({0, 1500, 0}, engine::Quaternion::Euler(0, 180, 0));
    for (auto* l : player->GetComponentsInChildren<TolmWeaponSystem::WeaponLauncher>())
      if (!cannon) cannon = l;
  }
  Window run(int frames, bool measured = true) {
    Window w;
    const auto start = counting_allocator::now();
    int ammo = cannon ? cannon->Ammo : 0;
    counting_allocator::g_watch = measured;
    for (int i = 0; i < frames; ++i) {
      t.frames(1);
      if (cannon && cannon->Ammo < ammo) w.shots += ammo - cannon->Ammo;
      if (cannon) ammo = cannon->Ammo;
    }
    counting_allocator::g_watch = false;
    const auto end = counting_allocator::now();
    w.allocations = end.count - start.count;
    w.bytes = end.bytes - start.bytes;
    w.frames = frames;
    return w;
  }
};


}  // namespace testing_support
