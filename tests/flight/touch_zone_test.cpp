/*
 * Puts simulated fingers on rectangular screen zones and checks the three things a zone reports: a
 * press, a slide value and a drag offset. It also checks that a button keeps the finger that lands
 * on it, and that locking the mouse hides the cursor. Touches pairs each input change with exactly
 * one frame, so a query made right after it sees the finger in the matching phase. The zones get
 * no reference to the world and read the current input, so a Touches object has to be alive when
 * they are queried.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "flight/MouseLock.h"
#include "flight/TouchScreenVal.h"
#include "support/TestWorld.h"

using CorvaneKit::TouchScreenVal;
using engine::Rect;
using engine::Vector2;

namespace {

struct Touches {
  testing_support::TestWorld t{1920, 1080};
  void down(int id, Vector2 p) {
    t.world.input().fingerDown(id, p);
    t.frames(1);
  }
  void move(int id, Vector2 p) {
    t.world.input().fingerMove(id, p);
    t.frames(1);
  }
  // A frame without new input turns a finger that has just landed or moved into a resting one.
  void rest() { t.frames(1); }
  void up(int id) {
    t.world.input().fingerUp(id);
    t.frames(1);
  }
};

// name becomes part of the generated test name, so it must be unique and free of spaces and
// punctuation.
struct SlideCase {
  const char* name;
  Rect zone;
  Vector2 finger;
  bool inside;
  Vector2 slide;  ///< expected slideVal (the zone's corner when outside)
};

class TouchZoneSlide : public ::testing::TestWithParam<SlideCase> {};

TEST_P(TouchZoneSlide, InsideTestAndSlideValue) {
  const SlideCase& c = GetParam();
  Touches in;
  TouchScreenVal zone(c.zone);
  in.down(0, c.finger);
  // The press test also stores slideVal, so it has to run before the two comparisons below.
  EXPECT_EQ(zone.OnTouchPress(), c.inside);
  EXPECT_FLOAT_EQ(zone.slideVal.x, c.slide.x);
  EXPECT_FLOAT_EQ(zone.slideVal.y, c.slide.y);
}

// In FireHalf the finger is 1440 − 960 = 480 into the zone, and 480 / (960 + 960) = 0.25, although
// it stands at the middle of the width.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchZoneSlide,
    ::testing::Values(SlideCase{"ThrottleStripMiddle", {0, 0, 960, 50}, {480, 25}, true, {0.5f, 0.5f}},
                      // Divided by the far edges, not by the size.
                      SlideCase{"FireHalf", {960, 0, 960, 1080}, {1440, 540}, true, {0.25f, 0.5f}},
                      SlideCase{"RightAndTopEdgesAreInside", {0, 0, 960, 50}, {960, 50}, true, {1, 1}},
                      SlideCase{"OriginCornerIsInside", {0, 0, 960, 50}, {0, 0}, true, {0, 0}},
                      SlideCase{"JustOutsideRight", {0, 0, 960, 50}, {961, 25}, false, {0, 0}},
                      SlideCase{"JustOutsideTop", {0, 0, 960, 50}, {100, 50.5f}, false, {0, 0}},
                      SlideCase{"OutsideKeepsTheCorner", {960, 0, 960, 1080}, {10, 10}, false, {960, 0}}),
    [](const ::testing::TestParamInfo<SlideCase>& i) { return std::string(i.param.name); });

TEST(TouchZone, PressCountsNewAndRestingFingersOnly) {
  Touches in;
  TouchScreenVal zone({960, 0, 960, 1080});
  EXPECT_FALSE(zone.OnTouchPress());  // no touch at all
  in.down(0, {1500, 500});
  EXPECT_TRUE(zone.OnTouchPress());   // began
  in.rest();
  EXPECT_TRUE(zone.OnTouchPress());   // stationary
  in.move(0, {1510, 500});
  EXPECT_FALSE(zone.OnTouchPress());  // moving
  in.up(0);
  EXPECT_FALSE(zone.OnTouchPress());  // ended
}

TEST(TouchZone, DragHalvesWhileTheFingerRestsWithFixdrag) {
  Touches in;
  TouchScreenVal zone({0, 0, 960, 980});
  in.down(0, {100, 500});
  EXPECT_EQ(zone.OnDragDirection(true), (Vector2{0, 0}));  // the anchor jumps to the new finger
  in.move(0, {110, 500});
  EXPECT_EQ(zone.OnDragDirection(true), (Vector2{10, 0}));
  // The offset of 10 halves with each resting frame as the anchor catches up with the finger, so a
  // drag that stops fades out instead of steering on.
  for (float expected : {5.0f, 2.5f, 1.25f}) {
    in.rest();
    EXPECT_FLOAT_EQ(zone.OnDragDirection(true).x, expected);
  }
}

TEST(TouchZone, WithoutFixdragTheDragIsTheOffsetFromTheTouchDown) {
  Touches in;
  TouchScreenVal zone({0, 0, 960, 980});
  in.down(0, {100, 500});
  // The result is dropped; the call is needed because it moves the anchor to the new finger at
  // (100, 500).
  zone.OnDragDirection(false);
  in.move(0, {110, 520});  // up on the screen: negative y in GUI orientation
  EXPECT_EQ(zone.OnDragDirection(false), (Vector2{10, -20}));
  in.rest();
  EXPECT_EQ(zone.OnDragDirection(false), (Vector2{10, -20}));
}

TEST(TouchZone, NoTouchInTheZoneGivesNoDragAndKeepsTheSlide) {
  Touches in;
  TouchScreenVal zone({0, 0, 960, 50});
  in.down(0, {480, 25});
  zone.OnDragDirection(true);
  in.up(0);
  in.down(1, {1500, 700});  // elsewhere
  EXPECT_EQ(zone.OnDragDirection(true), (Vector2{0, 0}));
  EXPECT_FALSE(zone.OnTouchPress());
  // The value from the earlier drag query, 480 / 960 = 0.5, outlives the finger. A throttle strip
  // depends on this to hold its setting after the lift.
  EXPECT_FLOAT_EQ(zone.slideVal.x, 0.5f);
}

TEST(TouchZone, TwoFingersShareOneAnchorAndTheLaterOneSetsTheResult) {
  Touches in;
  TouchScreenVal zone({0, 0, 960, 980});
  // Both fingers are set before a single frame so that they begin together; the down helper would
  // run a frame in between.
  in.t.world.input().fingerDown(0, {100, 500});
  in.t.world.input().fingerDown(1, {300, 500});
  in.t.frames(1);
  zone.OnDragDirection(false);  // both began: the anchor ends on finger 1
  in.t.world.input().fingerMove(0, {120, 500});
  in.t.frames(1);
  // Finger 0 moved 20 px but is measured from finger 1's anchor; finger 1 rests: offset 0.
  EXPECT_EQ(zone.OnDragDirection(false), (Vector2{0, 0}));
}

// A pause button drawn over the fire half, as in the level.
class PauseOverFire : public engine::Behaviour {
 public:
  TouchScreenVal fire{{960, 0, 960, 1080}};
  bool firing = false;
  int pauses = 0;
  // Overwritten on every update, so firing describes the latest frame only, while pauses adds up.
  void Update() override { firing = fire.OnTouchPress(); }
  void OnGUI() override {
    if (engine::GUI::Button({1750, 20, 150, 100}, "II")) ++pauses;
  }
};
// The scene JSON below creates the component by this name, so the type has to be registered.
CORVANE_COMPONENT(PauseOverFire)

TEST(TouchZone, AFingerThatLandsOnAButtonBelongsToTheButtonNotTheZoneBeneath) {
  Touches in;
  in.t.load(R"({"objects":[{"name":"P","components":[{"type":"PauseOverFire"}]}]})");
  // Runs a frame before any touch, so the button has been drawn once when the first finger lands.
  in.rest();
  auto* p = in.t.find("P")->GetComponent<PauseOverFire>();
  // The button's centre is 1750 + 75 = 1825 across and 20 + 50 = 70 below the top, which is 1010
  // from the bottom and inside the fire zone too.
  const Vector2 onButton{1825, 1080 - 70};  // touch y is from the bottom
  in.t.world.input().tap(onButton);
  in.t.frames(1);
  EXPECT_EQ(p->pauses, 1);
  EXPECT_FALSE(p->firing);
  in.down(1, onButton);  // held on the button: never fires, even once it slides off
  EXPECT_FALSE(p->firing);
  in.move(1, {1500, 500});
  // The finger now rests inside the zone, which would normally count as a press; where it came
  // down decides, not where it is.
  in.rest();
  EXPECT_FALSE(p->firing);
  in.down(2, {1400, 500});  // another finger on the zone itself still fires
  EXPECT_TRUE(p->firing);
  in.up(1);
  in.up(2);
  // The button's claim ends with the lift. If it stayed tied to the id, this new touch would be
  // ignored as well.
  in.down(1, Vector2{1200, 300});  // the lifted id, reused off the button
  EXPECT_TRUE(p->firing);
}

TEST(MouseLock, LockingHidesTheCursorAndUnlockingFreesIt) {
  testing_support::TestWorld t;
  CorvaneKit::MouseLock::MouseLocked(true);
  EXPECT_TRUE(CorvaneKit::MouseLock::MouseLocked());
  EXPECT_FALSE(engine::Cursor::visible());
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
  // Besides checking the release, this leaves the shared cursor state unlocked for tests that run
  // later in the same process.
  CorvaneKit::MouseLock::MouseLocked(false);
  EXPECT_FALSE(CorvaneKit::MouseLock::MouseLocked());
  EXPECT_TRUE(engine::Cursor::visible());
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
}

}  // namespace
