// The browser page's motion readings: whichever way the phone is turned, gravity must come out
// pointing down the screen as the player sees it, in g.
#include <gtest/gtest.h>

#include "engine/platform/browser_page.h"

namespace engine::window::browser {
namespace {

TEST(BrowserPage, ScreenAnglesMapToOrientations) {
  struct Case {
    int angle;
    SDL_DisplayOrientation expected;
  } cases[] = {
      {0, SDL_ORIENTATION_PORTRAIT},           {90, SDL_ORIENTATION_LANDSCAPE},
      {180, SDL_ORIENTATION_PORTRAIT_FLIPPED}, {270, SDL_ORIENTATION_LANDSCAPE_FLIPPED},
      {-90, SDL_ORIENTATION_LANDSCAPE_FLIPPED}, {450, SDL_ORIENTATION_LANDSCAPE},  // older pages
  };
  for (const Case& c : cases) EXPECT_EQ(OrientationForAngle(c.angle), c.expected) << "angle " << c.angle;
}

TEST(BrowserPage, MotionReadingsBecomeScreenTilt) {
  const float g = SDL_STANDARD_GRAVITY;
  struct Case {
    const char* pose;
    engine::Vector3 reaction;  // what the page reports, m/s²
    int angle;
    engine::Vector3 tilt;      // what the game should see, g
  } cases[] = {
      {"upright in portrait", {0, g, 0}, 0, {0, -1, 0}},
      {"upright, turned left (landscape)", {g, 0, 0}, 90, {0, -1, 0}},
      {"upright, turned right (landscape)", {-g, 0, 0}, 270, {0, -1, 0}},
      {"upside down", {0, -g, 0}, 180, {0, -1, 0}},
      {"flat, face up, in landscape", {0, 0, g}, 90, {0, 0, -1}},
      {"landscape, right side tipped down", {g * 0.8f, g * 0.6f, 0}, 90, {0.6f, -0.8f, 0}},
  };
  for (const Case& c : cases) {
    engine::Vector3 t = TiltFromMotion(c.reaction, c.angle);
    EXPECT_NEAR(t.x, c.tilt.x, 1e-5f) << c.pose;
    EXPECT_NEAR(t.y, c.tilt.y, 1e-5f) << c.pose;
    EXPECT_NEAR(t.z, c.tilt.z, 1e-5f) << c.pose;
  }
}

TEST(BrowserPage, OutsideABrowserThePageDoesNothing) {
  EXPECT_FALSE(InBrowser());
  EXPECT_FALSE(MotionTilt().has_value());
}

}  // namespace
}  // namespace engine::window::browser
