/*
 * Takes the pulses queued in the world and sends each to the page in a browser, otherwise to one
 * haptic device and the given pads. The first native pulse tries to open the device, and tried_
 * stops later pulses from repeating a failed attempt. close() resets tried_, so a pulse after it
 * tries again.
 */
#include "engine/platform/vibration_out.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Vibration.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::window {

namespace {

#ifdef __EMSCRIPTEN__
// Browsers without the Vibration API (or that refuse it before the first tap) simply do nothing.
EM_JS(void, PageVibrate, (int ms), {
  if (typeof navigator !== "undefined" && typeof navigator.vibrate === "function") {
    try { navigator.vibrate(ms); } catch (e) {}
  }
});
#endif

}  // namespace

void VibrationOut::close() {
  if (haptic_) SDL_HapticClose(haptic_);
  haptic_ = nullptr;
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  subsystem_ = false;
  tried_ = false;
}

void VibrationOut::openHaptic() {
  tried_ = true;
#ifndef __EMSCRIPTEN__
  subsystem_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
  if (!subsystem_ || SDL_NumHaptics() < 1) return;
  haptic_ = SDL_HapticOpen(0);
  // A device that cannot rumble is dropped here, so a non-null haptic_ is ready to play.
  if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
    SDL_HapticClose(haptic_);
    haptic_ = nullptr;
  }
#endif
}

void VibrationOut::play(World& world, const std::vector<SDL_GameController*>& pads) {
  VibrationQueue* queue = world.findSlot<VibrationQueue>();
  if (!queue) return;
  for (const VibrationPulse& p : queue->take()) {
    const auto ms = static_cast<Uint32>(p.seconds * 1000.0f);
#ifdef __EMSCRIPTEN__
    PageVibrate(static_cast<int>(ms));
    (void)pads;
#else
    if (!tried_) openHaptic();
    if (haptic_) SDL_HapticRumblePlay(haptic_, p.strength, ms);
    // Strength 0.5 becomes 32767 of 65535; the clamp keeps a value above 1 from overflowing 16
    // bits.
    const auto level = static_cast<Uint16>(std::clamp(p.strength, 0.0f, 1.0f) * 0xFFFF);
    for (SDL_GameController* pad : pads) SDL_GameControllerRumble(pad, level, level, ms);
#endif
  }
}

}  // namespace engine::window
