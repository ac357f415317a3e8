// The page around the game when it runs in a browser (the frame hand-off is in browser_frame.h): a
// hidden tab is the app in the background (engine/app/Lifecycle.h: game time stands still, audio
// suspended, saved settings copied out); the motion sensor is the accelerometer; the back gesture
// is the back key; the browser's install prompt is Application::Install; and scripts on the page
// read the game's report through corvane.report(). Outside a browser every call
// does nothing, so the window mode runs the same code on both.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <SDL2/SDL.h>

#include "engine/core/ScreenState.h"
#include "engine/math/Vector3.h"

namespace engine {
class World;
}

namespace engine::window::browser {

/// True in the browser build.
bool InBrowser();

/// Follows the tab's visibility (pausing `world` while hidden) and the motion sensor until Detach.
void Attach(World& world);
void Detach();

/// The motion sensor's latest reading in g, pointing the way gravity pulls, turned into the screen's
/// frame; empty until the device has reported one.
std::optional<engine::Vector3> MotionTilt();

/// The page's safe area (CSS env(safe-area-inset-*): a notch, rounded corners) in drawable pixels,
/// for a drawable `drawableW` pixels wide shown `windowW` CSS pixels wide. None outside a browser.
engine::SafeInsets SafeAreaInsets(int drawableW, int windowW);

/// The page's screen rotation (screen.orientation.angle, degrees clockwise from the device's natural
/// portrait) in SDL's terms.
SDL_DisplayOrientation OrientationForAngle(int degrees);
/// A motion event's acceleration including gravity (m/s², the reaction to gravity: +y held upright)
/// as the engine's tilt: g, pointing the way gravity pulls, in the frame of the screen as turned.
engine::Vector3 TiltFromMotion(engine::Vector3 reaction, int screenAngle);

/// What corvane.report() returns on the page: a JSON text built on each call. An empty function
/// makes the page report nothing ("{}").
void SetReportSource(std::function<std::string()> source);

/// A named moment of the start on the page's performance timeline ("corvane NAME", seen in the
/// browser's performance panel and read by tools/web/first-frame.mjs). Nothing outside a browser.
void Mark(const char* name);

}  // namespace engine::window::browser
