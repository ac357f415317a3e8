// The game's control map: keys and controller inputs, as the platform reports them, turned into the
// fingers, named buttons, keys and tilt the flight controls read; and its bindings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "engine/assets/AssetPaths.h"
#include "engine/input/Input.h"
#include "game/ControlBindings.h"
#include "game/ControlMap.h"

namespace {

using CorvaneKit::ControlBindings;
using CorvaneKit::ControlMap;
using Kind = engine::DeviceEvent::Kind;

// The bindings shipped in the asset folder. ControlMapTest loads this file by default, so its
// tests pin the file's contents as much as the map's behaviour: moving Space, Q or C to another
// action there breaks them.
const std::string kGameFile = std::string(CORVANE_ASSET_DIR) + "/config/controls.json";

// Drives a ControlMap without a world: events go in through the helpers, Frame() advances time,
// and the results are read from a plain InputState. GoogleTest builds a new fixture for each test,
// so no held input carries over from one test to the next.
class ControlMapTest : public ::testing::Test {
 protected:
  explicit ControlMapTest(const ControlBindings& b = ControlBindings::Load(kGameFile)) : map(b) {}
  void Send(Kind kind, const char* name, bool down, float value = 0) {
    engine::DeviceEvent e{kind, name, down, value};
    map.event(e, screen, state);
  }
  void Key(const char* name, bool down) { Send(Kind::Key, name, down); }
  void Pad(const char* name, bool down) { Send(Kind::PadButton, name, down); }
  void Axis(const char* name, float value) { Send(Kind::PadAxis, name, false, value); }
  // The order matters: the map writes its input first, then beginFrame makes it the current
  // frame's. A one-frame signal such as buttonUp can therefore be read after the Frame() that
  // follows its event, and is gone after the next. Steps are 1/60 s, so Frame(60) is one second.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      map.frame(1.0f / 60, screen, state);
      state.beginFrame();
    }
  }

  // With this width x = 640 is the middle, the border between the steering half and the fire half
  // that the tests compare against.
  const engine::Vector2 screen{1280, 720};
  ControlMap map;
  engine::InputState state;
};

TEST_F(ControlMapTest, FireHoldsAFingerOnTheRightHalfWhileAnyFireInputIsHeld) {
  Key("Space", true);
  Frame();
  ASSERT_EQ(state.touchCount(), 1) << "Space holds a finger on the fire zone";
  EXPECT_GT(state.touch(0).position.x, 640);
  Pad("A", true);
  // The trigger goes down before the key and the button come up, so at least one fire input is
  // held throughout and the finger has no reason to lift.
  Axis("TriggerRight", 0.9f);
  Key("Space", false);
  Pad("A", false);
  Frame();
  EXPECT_EQ(state.touchCount(), 1) << "the trigger still holds it";
  EXPECT_EQ(state.touch(0).phase, engine::TouchPhase::Stationary) << "one finger, never lifted";
  // 16000 / 32767 is about 0.49, which must count as released, while 0.9 above counted as pressed.
  Axis("TriggerRight", 16000.0f / 32767);  // not past the press point
  Frame(2);
  EXPECT_EQ(state.touchCount(), 0);
  EXPECT_TRUE(state.clicks().empty()) << "the fire finger never clicks";
  // A controller that goes away lets go of what it held; the keyboard's part stays.
  Key("Space", true);
  Pad("A", true);
  // No release of A is sent: the removal itself has to drop the controller's hold, or the finger
  // would stay down after Space is let go below.
  Send(Kind::PadRemoved, "", false);
  Frame();
  EXPECT_EQ(state.touchCount(), 1);
  Key("Space", false);
  Frame(2);
  EXPECT_EQ(state.touchCount(), 0);
}

TEST_F(ControlMapTest, SteeringTiltsAVirtualDeviceThatOtherwiseLeavesTiltAlone) {
  // Calls the map directly because Frame() discards the result, which tells whether the map is
  // driving the tilt.
  EXPECT_FALSE(map.frame(1.0f / 60, screen, state)) << "at rest the tilt is not the map's";
  Frame(5);
  EXPECT_EQ(state.acceleration(), (engine::Vector3{0, 0, -1})) << "at rest nothing is written";
  Key("RightArrow", true);
  Key("UpArrow", true);
  Frame(60);
  // Each held key adds 0.6 on its own axis, y counting from the rest pose; z has to make up the
  // remainder for the length to stay 1.
  EXPECT_NEAR(state.acceleration().x, 0.6f, 1e-3f);
  EXPECT_NEAR(state.acceleration().y, ControlMap::kRestTilt.y + 0.6f, 1e-3f);
  EXPECT_NEAR(state.acceleration().magnitude(), 1.0f, 1e-3f) << "still a unit of gravity";
  Key("RightArrow", false);
  Key("UpArrow", false);
  Frame(60);
  EXPECT_NEAR(state.acceleration().x, 0.0f, 1e-3f);
  EXPECT_NEAR(state.acceleration().y, ControlMap::kRestTilt.y, 1e-3f) << "back to the rest pose";

  Axis("LeftX", -1.0f);
  Frame(60);
  // A full stick tilts further than a key does: 0.8 against 0.6.
  EXPECT_NEAR(state.acceleration().x, -0.8f, 1e-3f);
  Axis("LeftX", 0.1f);  // inside the dead zone: centred
  // The second lets the tilt settle back to rest; while it is still returning, the map would write
  // over the value set next.
  Frame(60);
  // An input script's tilt is not overwritten once the device is back at rest.
  state.setAcceleration({0, 0.7f, -0.7f});
  Frame(3);
  EXPECT_FLOAT_EQ(state.acceleration().y, 0.7f);

  // Unlike frame() at rest, begin() writes the rest pose with nothing held, replacing the 0.7 set
  // above.
  map.begin(state);
  EXPECT_EQ(state.acceleration(), ControlMap::kRestTilt) << "interactive play starts at rest";
}

TEST_F(ControlMapTest, SteeringKeysAndStickDragAVirtualFingerOnTheLeftHalf) {
  struct Case {
    const char* key;
    float dx, dy;  // expected direction of travel, touch coordinates (y up)
  } cases[] = {{"RightArrow", 1, 0}, {"A", -1, 0}, {"W", 0, 1}, {"DownArrow", 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Key(c.key, true);
    Frame();  // the finger comes down
    ASSERT_EQ(state.touchCount(), 1);
    const engine::Vector2 start = state.touch(0).position;
    EXPECT_LT(start.x, 640);        // the left half: the steering zone
    EXPECT_GT(start.y, 50);         // above the throttle strip
    EXPECT_LT(start.y, 720 - 100);  // below the top band
    Frame(30);
    engine::Vector2 moved = state.touch(0).position - start;
    // 30 frames are 0.5 s, so 120 pixels a second gives 60. The start is taken after the finger
    // has come down, so its landing is not counted as travel.
    EXPECT_NEAR(moved.x, c.dx * 60, 3);  // 120 pixels a second
    EXPECT_NEAR(moved.y, c.dy * 60, 3);
    Key(c.key, false);
    Frame(2);
    EXPECT_EQ(state.touchCount(), 0);
  }
  // Held long, the finger never leaves the zone: it lifts at the edge and comes down again.
  Key("RightArrow", true);
  // 600 frames at 2 pixels each would be 1200 pixels, far more than the 640 of the zone, so the
  // finger has to lift at least once. Frames without a touch are accepted.
  for (int i = 0; i < 600; ++i) {
    Frame();
    for (const auto& t : state.touches()) EXPECT_LE(t.position.x, 640);
  }
  Key("RightArrow", false);
  // A light push on the stick drags slowly.
  Axis("LeftX", 16384.0f / 32767);
  Frame(3);
  ASSERT_EQ(state.touchCount(), 1);
  const float x0 = state.touch(0).position.x;
  Frame(30);
  // The stick is at about 0.5, so it drags at half a key's speed: 60 pixels a second for 0.5 s is
  // 30.
  EXPECT_NEAR(state.touch(0).position.x - x0, 30, 2);
  // Losing focus lifts it at once.
  map.releaseAll(state);
  // The stick is still pushed as far as the events tell, yet the finger must not come back down in
  // these frames.
  Frame(2);
  EXPECT_EQ(state.touchCount(), 0);
}

TEST_F(ControlMapTest, QAndCAndTheControllersXAndYSwitchWeaponAndViewAndBackIsEscape) {
  Key("Q", true);
  Frame();
  EXPECT_FALSE(state.buttonUp("SwitchWeapon"));  // on release, like a button
  Key("Q", false);
  Frame();
  EXPECT_TRUE(state.buttonUp("SwitchWeapon"));
  Frame();
  EXPECT_FALSE(state.buttonUp("SwitchWeapon"));
  // No press comes before this: the release event alone is enough to trigger the button.
  Key("C", false);
  Frame();
  EXPECT_TRUE(state.buttonUp("SwitchCameras"));
  for (auto [button, name] : {std::pair{"X", "SwitchWeapon"}, std::pair{"Y", "SwitchCameras"}}) {
    Pad(button, false);
    Frame();
    EXPECT_TRUE(state.buttonUp(name)) << name;
  }
  // Escape is passed on as a key, with both its press and its release, where the named buttons
  // above report the release.
  for (const char* button : {"Back", "Start"}) {
    Pad(button, true);
    Frame();
    EXPECT_TRUE(state.keyDownThisFrame("Escape")) << button;
    Pad(button, false);
    Frame();
    EXPECT_TRUE(state.keyUpThisFrame("Escape")) << button;
  }
}

// Runs the map on a small set of bindings given as text. Parse does not fill in actions that are
// left out from the game's file, so whatever is not named here does nothing.
class ReboundControlsTest : public ControlMapTest {
 protected:
  ReboundControlsTest()
      : ControlMapTest(ControlBindings::Parse(
            R"({"Fire": ["Return"], "SwitchWeapon": ["Pad.B", "Pad.TriggerLeft"], "SteerRight": ["Pad.DpadRight"], "SteerX": ["Pad.RightX"]})",
            "rebound.json")) {}
};

TEST_F(ReboundControlsTest, TheFilesBindingsAloneCount) {
  // Each input gets the event that would act under the game's file, a press for Space and Back and
  // a release for Q and X, so silence shows that it is unbound.
  Key("Space", true);
  Key("Q", false);
  Pad("X", false);
  Axis("LeftX", 1.0f);
  Pad("Back", true);
  Frame(5);
  EXPECT_EQ(state.touchCount(), 0) << "Space, Q, X, the left stick and Back are unbound now";
  EXPECT_FALSE(state.buttonUp("SwitchWeapon"));
  EXPECT_FALSE(state.keyDownThisFrame("Escape"));
  Key("Space", false);

  Key("Return", true);
  Frame();
  ASSERT_EQ(state.touchCount(), 1);
  EXPECT_GT(state.touch(0).position.x, 640) << "Return fires";
  Key("Return", false);
  Pad("B", false);
  Frame();
  EXPECT_TRUE(state.buttonUp("SwitchWeapon"));
  Axis("TriggerLeft", 1.0f);
  Frame();
  EXPECT_FALSE(state.buttonUp("SwitchWeapon")) << "an axis as a button acts on release";
  // Falling from 1.0 to 0.2 crosses the press point, which counts as letting the button go.
  Axis("TriggerLeft", 0.2f);
  Frame();
  EXPECT_TRUE(state.buttonUp("SwitchWeapon"));

  Pad("DpadRight", true);
  Frame();
  ASSERT_EQ(state.touchCount(), 1);
  const float x0 = state.touch(0).position.x;
  Frame(30);
  EXPECT_NEAR(state.touch(0).position.x - x0, 60, 3) << "the pad's right button steers";
  Pad("DpadRight", false);
  Axis("RightX", -1.0f);
  Frame(60);
  EXPECT_NEAR(state.acceleration().x, -0.8f, 1e-3f) << "the right stick tilts";
}

TEST(ControlBindingsFile, ABadFileIsOneLineNamingTheFileAndWhatWasWrong) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"", "bad JSON"},
      {R"({"Fire": ["Space"])", "bad JSON"},
      {"[]", "/: expected an object of actions"},
      {R"({"Fyre": ["Space"]})", "no action 'Fyre' (the actions: Fire, SwitchWeapon"},
      {R"({"Fire": "Space"})", "/Fire: expected a list of input names"},
      {R"({"Fire": ["Space", 3]})", "/Fire/1: expected an input name"},
      {R"({"Fire": ["Spcae"]})", "/Fire/0: 'Spcae' is neither a key"},
      {R"({"Fire": ["Pad.Z"]})", "/Fire/0: 'Pad.Z' is neither"},
      {R"({"Fire": ["a"]})", "/Fire/0: 'a' is neither"},
      {R"({"SteerY": ["Pad.LeftY", "DownArrow"]})", "/SteerY/1: SteerY takes a controller's axes"},
      {R"({"Fire": ["Space\n"]})", R"('Space\n')"},
  };
  // The number in a path such as /Fire/1 counts from zero: in ["Space", 3] the 3 is entry 1. Names
  // are case-sensitive, so "a" is refused although "A" is a key.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ControlBindings::Parse(c.text, "my/controls.json");
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      const std::string line = e.what();
      EXPECT_EQ(line.rfind("my/controls.json: ", 0), 0u) << line;
      EXPECT_NE(line.find(c.says), std::string::npos) << line;
      // The last case decodes to a name holding a real line break, which the message must show
      // escaped to stay on one line.
      EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
  }
  EXPECT_THROW(
      {
        try {
          ControlBindings::Load("/nonexistent/controls.json");
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "/nonexistent/controls.json: /: cannot open the file");
          // Rethrown so that EXPECT_THROW sees the exception; the inner catch is there only to
          // check its text.
          throw;
        }
      },
      std::runtime_error);
  // Left out is unbound, not wrong.
  EXPECT_TRUE(ControlBindings::Parse("{}", "f").of(CorvaneKit::ControlAction::Fire).empty());
}

TEST(ControlBindingsFile, APlayersCopyInTheDataFolderWinsOverTheGamesOwn) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path data = fs::temp_directory_path() / ("corvane-controls-" + std::to_string(::getpid()));
  fs::create_directories(data);
  // The folder exists but holds no file yet, and the next line gives no folder at all; both fall
  // back to the game's file.
  EXPECT_EQ(ControlBindings::Locate(CORVANE_ASSET_DIR, data.string()), kGameFile);
  EXPECT_EQ(ControlBindings::Locate(CORVANE_ASSET_DIR, ""), kGameFile);
  // The temporary stream closes at the end of this statement, so the text is on disk before Locate
  // and Load look for it.
  std::ofstream(data / "controls.json") << R"({"Fire": ["Return"]})";
  EXPECT_EQ(ControlBindings::Locate(CORVANE_ASSET_DIR, data.string()), (data / "controls.json").string());
  EXPECT_EQ(ControlBindings::Load((data / "controls.json").string()).of(CorvaneKit::ControlAction::Fire).size(), 1u);
  // An emptied copy is an error like any damaged asset file, not "no bindings".
  std::ofstream(data / "controls.json", std::ios::trunc).flush();
  try {
    ControlBindings::Load((data / "controls.json").string());
    ADD_FAILURE() << "an empty file loaded";
  } catch (const std::runtime_error& e) {
    // Load reports an empty file in its own words, where Parse given empty text says "bad JSON".
    EXPECT_EQ(std::string(e.what()), (data / "controls.json").string() + ": /: the file is empty");
  }
  fs::remove_all(data);
}

}  // namespace
