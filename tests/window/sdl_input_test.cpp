// SDL events into the engine's input state, without a window: events are built by hand.
#include <gtest/gtest.h>

#include <utility>

#include "engine/input/Input.h"
#include "engine/platform/sdl_input.h"

namespace engine::window {
namespace {

class SdlInputTest : public ::testing::Test {
 protected:
  void Send(const SDL_Event& e) { input.Handle(e, state, vm); }
  void MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    Send(e);
  }
  void MouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    Send(e);
  }
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Send(e);
  }
  void Key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    Send(e);
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      input.Frame(state, 1.0f / 60, nullptr);
      state.beginFrame();
    }
  }

  // A window of 640 x 360 units drawn at 1280 x 720 pixels (a high-DPI screen).
  ViewMetrics vm{1280, 720, 640, 360};
  engine::InputState state;
  SdlInput input;
};

TEST_F(SdlInputTest, MouseIsFingerZeroInBottomLeftPixelsAndAShortPressClicks) {
  MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50);
  Frame();
  ASSERT_EQ(state.touchCount(), 1);
  EXPECT_EQ(state.touch(0).fingerId, 0);
  EXPECT_EQ(state.touch(0).phase, engine::TouchPhase::Began);
  EXPECT_FLOAT_EQ(state.touch(0).position.x, 200);
  EXPECT_FLOAT_EQ(state.touch(0).position.y, 620);
  MouseMove(110, 50);
  Frame();
  EXPECT_EQ(state.touch(0).phase, engine::TouchPhase::Moved);
  EXPECT_FLOAT_EQ(state.touch(0).deltaPosition.x, 20);
  Frame();
  EXPECT_EQ(state.touch(0).phase, engine::TouchPhase::Stationary);
  MouseButton(SDL_MOUSEBUTTONUP, 110, 50);
  Frame();
  EXPECT_EQ(state.touch(0).phase, engine::TouchPhase::Ended);
  ASSERT_EQ(state.clicks().size(), 1u) << "released near where it came down";
  EXPECT_FLOAT_EQ(state.clicks()[0].x, 220);
  Frame();
  EXPECT_EQ(state.touchCount(), 0);
  EXPECT_TRUE(state.clicks().empty());

  // A long drag is steering, not a click.
  MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);
  MouseMove(400, 100);
  MouseButton(SDL_MOUSEBUTTONUP, 400, 100);
  Frame(3);
  EXPECT_TRUE(state.clicks().empty());
}

TEST_F(SdlInputTest, SeveralFingersAtOnceAndMadeUpMouseEventsIgnored) {
  Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f);
  Finger(SDL_FINGERDOWN, 78, 0.75f, 0.25f);
  MouseButton(SDL_MOUSEBUTTONDOWN, 160, 180, SDL_TOUCH_MOUSEID);  // the touch's mouse echo
  Frame();
  ASSERT_EQ(state.touchCount(), 2);
  EXPECT_EQ(state.touch(0).fingerId, 0);
  EXPECT_EQ(state.touch(1).fingerId, 1);
  EXPECT_FLOAT_EQ(state.touch(1).position.x, 960);
  EXPECT_FLOAT_EQ(state.touch(1).position.y, 540);
  Finger(SDL_FINGERUP, 77, 0.25f, 0.5f);
  Finger(SDL_FINGERMOTION, 78, 0.8f, 0.25f);
  Frame();
  EXPECT_EQ(state.touch(0).phase, engine::TouchPhase::Ended);
  EXPECT_EQ(state.touch(1).phase, engine::TouchPhase::Moved);
  Frame();
  // The freed id goes to the next finger.
  Finger(SDL_FINGERDOWN, 79, 0.1f, 0.1f);
  Frame();
  ASSERT_EQ(state.touchCount(), 2);
  EXPECT_EQ(state.touch(1).fingerId, 0);
}

TEST_F(SdlInputTest, KeysByNameEscapeAndBackAndSpaceFires) {
  struct Case {
    SDL_Keycode key;
    const char* name;
  };
  const Case cases[] = {{SDLK_ESCAPE, "Escape"}, {SDLK_AC_BACK, "Escape"}, {SDLK_LEFT, "LeftArrow"},
                        {SDLK_a, "A"},           {SDLK_1, "Alpha1"},       {SDLK_F5, "F5"},
                        {SDLK_SPACE, "Space"},   {SDLK_PAUSE, ""}};
  for (const Case& c : cases) EXPECT_EQ(SdlInput::KeyName(c.key), c.name);

  Key(SDL_KEYDOWN, SDLK_AC_BACK);
  Frame();
  EXPECT_TRUE(state.keyDownThisFrame("Escape"));
  Key(SDL_KEYUP, SDLK_AC_BACK);
  Key(SDL_KEYDOWN, SDLK_SPACE);
  Frame();
  EXPECT_FALSE(state.keyDownThisFrame("Escape"));
  ASSERT_EQ(state.touchCount(), 1) << "Space holds a finger on the fire zone";
  EXPECT_GT(state.touch(0).position.x, 640);
  Key(SDL_KEYUP, SDLK_SPACE);
  Frame(2);
  EXPECT_EQ(state.touchCount(), 0);
  EXPECT_TRUE(state.clicks().empty()) << "the fire finger never clicks";
}

TEST_F(SdlInputTest, ArrowsAndStickTiltAVirtualDeviceThatOtherwiseLeavesTiltAlone) {
  Frame(5);
  EXPECT_EQ(state.acceleration(), (engine::Vector3{0, 0, -1})) << "at rest nothing is written";
  Key(SDL_KEYDOWN, SDLK_RIGHT);
  Key(SDL_KEYDOWN, SDLK_UP);
  Frame(60);
  EXPECT_NEAR(state.acceleration().x, 0.6f, 1e-3f);
  EXPECT_NEAR(state.acceleration().y, SdlInput::kRestTilt.y + 0.6f, 1e-3f);
  EXPECT_NEAR(state.acceleration().magnitude(), 1.0f, 1e-3f) << "still a unit of gravity";
  Key(SDL_KEYUP, SDLK_RIGHT);
  Key(SDL_KEYUP, SDLK_UP);
  Frame(60);
  EXPECT_NEAR(state.acceleration().x, 0.0f, 1e-3f);
  EXPECT_NEAR(state.acceleration().y, SdlInput::kRestTilt.y, 1e-3f) << "back to the rest pose";

  SDL_Event stick{};
  stick.type = SDL_CONTROLLERAXISMOTION;
  stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  stick.caxis.value = -32767;
  Send(stick);
  Frame(60);
  EXPECT_NEAR(state.acceleration().x, -0.8f, 1e-3f);
  // An input script's tilt is not overwritten once the device is back at rest.
  stick.caxis.value = 0;
  Send(stick);
  Frame(60);
  state.setAcceleration({0, 0.7f, -0.7f});
  Frame(3);
  EXPECT_FLOAT_EQ(state.acceleration().y, 0.7f);
}

TEST_F(SdlInputTest, SteeringKeysAndStickDragAVirtualFingerOnTheLeftHalf) {
  struct Case {
    const char* what;
    SDL_Keycode key;
    float dx, dy;  // expected direction of travel, touch coordinates (y up)
  } cases[] = {{"Right", SDLK_RIGHT, 1, 0}, {"A", SDLK_a, -1, 0}, {"W", SDLK_w, 0, 1}, {"Down", SDLK_DOWN, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Key(SDL_KEYDOWN, c.key);
    Frame();  // the finger comes down
    ASSERT_EQ(state.touchCount(), 1);
    const engine::Vector2 start = state.touch(0).position;
    EXPECT_LT(start.x, 640);             // the left half: the steering zone
    EXPECT_GT(start.y, 50);              // above the throttle strip
    EXPECT_LT(start.y, 720 - 100);       // below the top band
    Frame(30);
    engine::Vector2 moved = state.touch(0).position - start;
    EXPECT_NEAR(moved.x, c.dx * 60, 3);  // 120 pixels a second
    EXPECT_NEAR(moved.y, c.dy * 60, 3);
    Key(SDL_KEYUP, c.key);
    Frame(2);
    EXPECT_EQ(state.touchCount(), 0);
  }
  // Held long, the finger never leaves the zone: it lifts at the edge and comes down again.
  Key(SDL_KEYDOWN, SDLK_RIGHT);
  for (int i = 0; i < 600; ++i) {
    Frame();
    for (const auto& t : state.touches()) EXPECT_LE(t.position.x, 640);
  }
  Key(SDL_KEYUP, SDLK_RIGHT);
  // A light push on the stick drags slowly.
  SDL_Event stick{};
  stick.type = SDL_CONTROLLERAXISMOTION;
  stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  stick.caxis.value = 16384;
  Send(stick);
  Frame(3);
  ASSERT_EQ(state.touchCount(), 1);
  const float x0 = state.touch(0).position.x;
  Frame(30);
  EXPECT_NEAR(state.touch(0).position.x - x0, 30, 2);
}

TEST_F(SdlInputTest, QAndCAndTheControllersXAndYSwitchWeaponAndView) {
  Key(SDL_KEYDOWN, SDLK_q);
  Frame();
  EXPECT_FALSE(state.buttonUp("SwitchWeapon"));  // on release, like a button
  Key(SDL_KEYUP, SDLK_q);
  Frame();
  EXPECT_TRUE(state.buttonUp("SwitchWeapon"));
  Frame();
  EXPECT_FALSE(state.buttonUp("SwitchWeapon"));
  Key(SDL_KEYUP, SDLK_c);
  Frame();
  EXPECT_TRUE(state.buttonUp("SwitchCameras"));
  for (auto [button, name] : {std::pair{SDL_CONTROLLER_BUTTON_X, "SwitchWeapon"}, std::pair{SDL_CONTROLLER_BUTTON_Y, "SwitchCameras"}}) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    Send(e);
    Frame();
    EXPECT_TRUE(state.buttonUp(name)) << name;
  }
}

TEST(SdlInputFrame, GravityPointsDownTheScreenWhicheverWayThePhoneIsHeld) {
  // The phone held upright in each orientation: gravity in the device's own frame.
  struct Case {
    SDL_DisplayOrientation o;
    engine::Vector3 device;
  } cases[] = {{SDL_ORIENTATION_PORTRAIT, {0, -1, 0}},
               {SDL_ORIENTATION_PORTRAIT_FLIPPED, {0, 1, 0}},
               {SDL_ORIENTATION_LANDSCAPE, {-1, 0, 0}},
               {SDL_ORIENTATION_LANDSCAPE_FLIPPED, {1, 0, 0}}};
  for (const Case& c : cases) {
    engine::Vector3 s = SdlInput::ToScreenFrame(c.device, c.o);
    EXPECT_NEAR(s.x, 0, 1e-6) << c.o;
    EXPECT_NEAR(s.y, -1, 1e-6) << c.o;
  }
  // Tilting the right edge down in landscape reads as +x on screen.
  EXPECT_GT(SdlInput::ToScreenFrame({-0.7f, -0.7f, 0}, SDL_ORIENTATION_LANDSCAPE).x, 0.5f);
}

}  // namespace
}  // namespace engine::window
