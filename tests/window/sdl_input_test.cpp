// SDL events into the engine's input state and its mapper, without a window: events are built by
// hand. The game's own mapping is tested in tests/game/control_map_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/DeviceNames.h"
#include "engine/input/Input.h"
#include "engine/input/InputMapper.h"
#include "engine/platform/sdl_input.h"

namespace engine::window {
namespace {

// Each helper fills one SDL event and passes it through Send to SdlInput, which works on the
// fixture's shared InputState and view metrics. Frame then runs SdlInput's per-frame step and
// starts the state's next frame, and only after that do the tests read touches, clicks, held keys
// and tilt. So the order in a test is events first, then Frame, then expectations. A
// RecordingMapper installed in the state logs the calls that reach a game's mapper and can add a
// finger or a tilt of its own.
class SdlInputTest : public ::testing::Test {
 protected:
  void Send(const SDL_Event& e) { input.Handle(e, state, vm); }
  // Coordinates are window units from the top left, as SDL reports them. A `which` of
  // SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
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
  // Finger positions are fractions of the window from 0 to 1, unlike the mouse's units. The touch
  // device is fixed, so fingers differ by id alone.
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
  // Returns the event for the caller to Send. Only the event type tells a press from a release
  // here; the button's own state field is not filled in.
  static SDL_Event PadButton(Uint32 type, SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
  }
  // The value is narrowed to Sint16, so callers must stay within -32768 to 32767.
  static SDL_Event PadAxis(SDL_GameControllerAxis a, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = static_cast<Sint16>(value);
    return e;
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Input goes first, so that beginFrame opens a frame which already has the events sent
      // before it. The 1/60 s step is also what the mapper's frame() is given.
      input.Frame(state, 1.0f / 60, nullptr);
      state.beginFrame();
    }
  }

  // A window of 640 x 360 units drawn at 1280 x 720 pixels (a high-DPI screen).
  ViewMetrics vm{1280, 720, 640, 360, {}};
  engine::InputState state;
  SdlInput input;
};

TEST_F(SdlInputTest, MouseIsFingerZeroInBottomLeftPixelsAndAShortPressClicks) {
  MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50);
  Frame();
  ASSERT_EQ(state.touchCount(), 1);
  EXPECT_EQ(state.touch(0).fingerId, 0);
  EXPECT_EQ(state.touch(0).phase, engine::TouchPhase::Began);
  // 100 units at 1280 / 640 pixels per unit give x = 200. 50 units from the top are 100 pixels,
  // and 720 - 100 = 620 from the bottom.
  EXPECT_FLOAT_EQ(state.touch(0).position.x, 200);
  EXPECT_FLOAT_EQ(state.touch(0).position.y, 620);
  MouseMove(110, 50);
  Frame();
  EXPECT_EQ(state.touch(0).phase, engine::TouchPhase::Moved);
  EXPECT_FLOAT_EQ(state.touch(0).deltaPosition.x, 20);
  // No event came in since the last frame: the finger is still down but no longer moving.
  Frame();
  EXPECT_EQ(state.touch(0).phase, engine::TouchPhase::Stationary);
  MouseButton(SDL_MOUSEBUTTONUP, 110, 50);
  Frame();
  EXPECT_EQ(state.touch(0).phase, engine::TouchPhase::Ended);
  ASSERT_EQ(state.clicks().size(), 1u) << "released near where it came down";
  // The click lies at the release point, 110 * 2 = 220, not at the press at 200.
  EXPECT_FLOAT_EQ(state.clicks()[0].x, 220);
  // An ended touch and its click last a single frame.
  Frame();
  EXPECT_EQ(state.touchCount(), 0);
  EXPECT_TRUE(state.clicks().empty());

  // A long drag is steering, not a click.
  MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);
  // 300 units, or 600 pixels, against the 10 units that still passed as a click above.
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
  // Two and not three: the echoed mouse press must not become a finger. SDL's ids 77 and 78 turn
  // into 0 and 1 in the order they landed.
  ASSERT_EQ(state.touchCount(), 2);
  EXPECT_EQ(state.touch(0).fingerId, 0);
  EXPECT_EQ(state.touch(1).fingerId, 1);
  // 0.75 * 1280 = 960. SDL's y runs down, so 0.25 from the top is 0.75 * 720 = 540 from the
  // bottom.
  EXPECT_FLOAT_EQ(state.touch(1).position.x, 960);
  EXPECT_FLOAT_EQ(state.touch(1).position.y, 540);
  Finger(SDL_FINGERUP, 77, 0.25f, 0.5f);
  Finger(SDL_FINGERMOTION, 78, 0.8f, 0.25f);
  Frame();
  EXPECT_EQ(state.touch(0).phase, engine::TouchPhase::Ended);
  EXPECT_EQ(state.touch(1).phase, engine::TouchPhase::Moved);
  // The ended touch leaves the list in this frame.
  Frame();
  // The freed id goes to the next finger.
  Finger(SDL_FINGERDOWN, 79, 0.1f, 0.1f);
  Frame();
  ASSERT_EQ(state.touchCount(), 2);
  // Index and id are separate things: finger 78 has moved up to index 0 and keeps id 1, while the
  // newcomer stands after it with the reused id 0.
  EXPECT_EQ(state.touch(1).fingerId, 0);
}

TEST_F(SdlInputTest, KeysHeldByNameAndBackIsEscapeAndNothingElseWithoutAMapper) {
  struct Case {
    SDL_Keycode key;
    const char* name;
  };
  // Two keys may share a name, as Escape and Android's back key do. An empty name means the key is
  // not reported at all.
  const Case cases[] = {{SDLK_ESCAPE, "Escape"}, {SDLK_AC_BACK, "Escape"}, {SDLK_LEFT, "LeftArrow"},
                        {SDLK_a, "A"},           {SDLK_1, "Alpha1"},       {SDLK_F5, "F5"},
                        {SDLK_SPACE, "Space"},   {SDLK_PAUSE, ""}};
  for (const Case& c : cases) EXPECT_EQ(SdlInput::KeyName(c.key), c.name);
  // Every name a key can carry is one a control map may be written in.
  for (SDL_Keycode k = 0; k < 512; ++k)
    if (std::string n = SdlInput::KeyName(k); !n.empty()) {
      EXPECT_TRUE(engine::isKeyName(n)) << n;
    }
  // These keycodes are built from scancodes with a high bit set, far above the 512 tried in the
  // loop, so they are checked one by one.
  for (SDL_Keycode k : {SDLK_F12, SDLK_RALT, SDLK_KP_ENTER, SDLK_AC_BACK}) EXPECT_TRUE(engine::isKeyName(SdlInput::KeyName(k))) << k;

  Key(SDL_KEYDOWN, SDLK_AC_BACK);
  Frame();
  EXPECT_TRUE(state.keyDownThisFrame("Escape"));
  Key(SDL_KEYUP, SDLK_AC_BACK);
  Key(SDL_KEYDOWN, SDLK_SPACE);
  Frame();
  EXPECT_FALSE(state.keyDownThisFrame("Escape"));
  EXPECT_TRUE(state.key("Space"));
  // The engine knows no game controls: keys, pads and arrows alone hold no finger and tilt nothing.
  Key(SDL_KEYDOWN, SDLK_RIGHT);
  // Releases without a press before them: they must not turn into a game button's release either.
  Key(SDL_KEYUP, SDLK_q);
  Send(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_X));
  Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -32767));
  Frame(30);
  EXPECT_EQ(state.touchCount(), 0);
  EXPECT_FALSE(state.buttonUp("SwitchWeapon"));
  EXPECT_EQ(state.acceleration(), (engine::Vector3{0, 0, -1}));
}

// Records what reaches the game's mapper, and holds a finger of its own while Space is down.
struct RecordingMapper final : engine::InputMapper {
  // All methods write to this one list, so a test can check the order across different kinds of
  // call.
  std::vector<std::string> seen;
  engine::Vector2 lastScreen;
  float lastDt = 0;
  bool tilts = false;
  // -1 while the mapper holds no finger.
  int finger = -1;
  void event(const engine::DeviceEvent& e, engine::Vector2 screen, engine::InputState& in) override {
    using K = engine::DeviceEvent::Kind;
    const char* kind = e.kind == K::Key ? "key" : e.kind == K::PadButton ? "button" : e.kind == K::PadAxis ? "axis" : "removed";
    // A removed pad has no name, so its line is "removed " with the space left at the end.
    std::string line = std::string(kind) + " " + std::string(e.name);
    if (e.kind == K::Key || e.kind == K::PadButton) line += e.down ? " down" : " up";
    if (e.kind == K::PadAxis) line += " " + std::to_string(e.value);
    seen.push_back(line);
    lastScreen = screen;
    if (e.kind == K::Key && e.name == "Space" && e.down) {
      // The id comes from the pool that mouse and touch fingers use too, so it has to be given
      // back in releaseAll.
      finger = in.takeFingerId();
      in.fingerDown(finger, {1000, 300});
    }
  }
  // The result tells the caller whether the tilt was set here. On false the sensor's reading, if
  // there is one, applies.
  bool frame(float dt, engine::Vector2 screen, engine::InputState& in) override {
    seen.push_back("frame");
    lastDt = dt;
    lastScreen = screen;
    if (tilts) in.setAcceleration({0.5f, 0, -0.5f});
    return tilts;
  }
  void begin(engine::InputState&) override { seen.push_back("begin"); }
  void releaseAll(engine::InputState& in) override {
    seen.push_back("release");
    // The finger is lifted before its id is freed. Resetting to -1 afterwards keeps a second call
    // from freeing an id that may by then belong to another finger.
    if (finger >= 0) {
      in.fingerUp(finger);
      in.freeFingerId(finger);
    }
    finger = -1;
  }
};

TEST_F(SdlInputTest, KeysPadsAndFramesReachTheMapperRawAndInOrder) {
  auto owned = std::make_unique<RecordingMapper>();
  // Taken before the move, because the state owns the mapper from then on. The reference holds as
  // long as the state keeps that mapper.
  RecordingMapper& m = *owned;
  state.setMapper(std::move(owned));
  input.Begin(state);
  Key(SDL_KEYDOWN, SDLK_q);
  SDL_Event repeat{};
  repeat.type = SDL_KEYDOWN;
  repeat.key.keysym.sym = SDLK_q;
  repeat.key.repeat = 1;
  Send(repeat);                  // a held key's repeats are not presses
  Key(SDL_KEYDOWN, SDLK_PAUSE);  // no name: not reported
  Key(SDL_KEYUP, SDLK_AC_BACK);
  Send(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START));
  Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 3000));  // inside any dead zone: the mapper decides
  Send(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
  // Without the clamp, -32768 / 32767 would be logged as -1.000031.
  Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768));  // clamped to -1
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  Send(removed);
  Frame();
  // Events are logged as they are sent, so they all stand before "frame". The repeated Q and the
  // Pause key leave no line.
  const std::vector<std::string> expected{"begin",
                                          "key Q down",
                                          "key Escape up",
                                          "button Start down",
                                          "axis LeftY " + std::to_string(3000 / 32767.0f),
                                          "axis TriggerRight 1.000000",
                                          "axis LeftX -1.000000",
                                          "removed ",
                                          "frame"};
  EXPECT_EQ(m.seen, expected);
  EXPECT_FLOAT_EQ(m.lastDt, 1.0f / 60);
  EXPECT_EQ(m.lastScreen, (engine::Vector2{1280, 720})) << "drawable pixels, not window units";
  EXPECT_TRUE(state.key("Q")) << "the key is held by name as well";

  // Every controller button and axis SDL names reaches the mapper under one of the engine's names.
  const auto buttons = engine::padButtonNames();
  const auto axes = engine::padAxisNames();
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    std::string_view n = SdlInput::PadButtonName(b);
    // Buttons up to the d-pad's last must have a name. Those after it in SDL's list may be empty,
    // but a name they do carry must be one the engine knows.
    if (b <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
      EXPECT_FALSE(n.empty()) << b;
    }
    if (!n.empty()) {
      EXPECT_NE(std::find(buttons.begin(), buttons.end(), n), buttons.end()) << n;
    }
  }
  // Axes get no such exception: each needs a known name.
  for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
    EXPECT_NE(std::find(axes.begin(), axes.end(), SdlInput::PadAxisName(a)), axes.end()) << a;
}

TEST_F(SdlInputTest, MapperFingersShareTheIdsOfRealOnesAndLiftWhenFocusIsLost) {
  auto owned = std::make_unique<RecordingMapper>();
  RecordingMapper& m = *owned;
  state.setMapper(std::move(owned));
  // The mapper takes its id while this event is being handled, which is why the mouse press sent
  // next gets 1.
  Key(SDL_KEYDOWN, SDLK_SPACE);               // the mapper's finger: id 0
  MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50);  // the mouse: the next free id
  Frame();
  ASSERT_EQ(state.touchCount(), 2);
  EXPECT_EQ(state.touch(0).fingerId, 0);
  EXPECT_EQ(state.touch(1).fingerId, 1);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Send(focus);
  // One frame to show the fingers as ended, one more to drop them.
  Frame(2);
  EXPECT_EQ(state.touchCount(), 0);
  EXPECT_NE(std::find(m.seen.begin(), m.seen.end(), "release"), m.seen.end());
  // The mouse went down and lifted at the same spot, which on an ordinary release would count as a
  // click.
  EXPECT_TRUE(state.clicks().empty()) << "a finger lifted by lost focus is no click";
  // The ids are free again.
  MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50);
  Frame();
  ASSERT_EQ(state.touchCount(), 1);
  // Id 0 was the mapper's, so this holds only if releaseAll gave it back. The new press counts
  // although no mouse release was ever sent for the old one.
  EXPECT_EQ(state.touch(0).fingerId, 0);
}

TEST_F(SdlInputTest, TheSensorTiltsUnlessTheMapperDidAndNothingIsWrittenWithNeither) {
  Frame(3);
  EXPECT_EQ(state.acceleration(), (engine::Vector3{0, 0, -1})) << "no sensor: an input script's tilt stays";
  // Set once and kept: the later frames use this reading without another call.
  input.SetSensorTilt({0, -1, 0});
  Frame();
  EXPECT_EQ(state.acceleration(), (engine::Vector3{0, -1, 0}));
  auto owned = std::make_unique<RecordingMapper>();
  RecordingMapper& m = *owned;
  state.setMapper(std::move(owned));
  Frame();
  EXPECT_EQ(state.acceleration(), (engine::Vector3{0, -1, 0})) << "the mapper did not tilt";
  // The mapper now writes its own tilt and returns true, which must keep the sensor's reading from
  // overwriting it in the same frame.
  m.tilts = true;
  Frame();
  EXPECT_EQ(state.acceleration(), (engine::Vector3{0.5f, 0, -0.5f})) << "the mapper's tilt, not the sensor's";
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
  // In landscape, for example, gravity along the device's -x must come out as -y on the screen.
  // Upright poses leave the sign of the screen's x open, so the tilted case after the loop settles
  // it.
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
