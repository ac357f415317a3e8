/*
 * Drives InputState directly, with no world or window. Feeding calls wait until beginFrame turns
 * them into what that frame sees, so each test feeds, begins a frame and then reads. Touches move
 * through their phases over several frames, while clicks and key or button changes last for one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"

using namespace engine;

// A finger with no new event turns Stationary at the next frame. A lifted one stays listed for one
// frame as Ended, so game code can see it, and is gone the frame after.
TEST(InputState, FingerPhasesAcrossFrames) {
  InputState in;
  in.fingerDown(0, {100, 100});
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
  in.fingerMove(0, {110, 100});
  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.touch(0).deltaPosition, (Vector2{10, 0}));
  in.fingerMove(0, {110, 100});
  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);  // a move to the same spot is no move
  in.fingerUp(0);
  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

// One call holds both the press and the release, spread over two frames so that neither phase is
// lost. The click belongs to the first.
TEST(InputState, TapShowsBeganThenEndedAndCountsAsAClick) {
  InputState in;
  in.tap({5, 6});
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.clicks().size(), 1u);
  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(in.clicks().empty());
}

// Touches are listed in the order they went down, not by id. The cancelled finger keeps its place
// for that frame, so finger 1 is still at index 1.
TEST(InputState, SeveralFingersKeepTheirOrderAndCancelIsItsOwnPhase) {
  InputState in;
  in.fingerDown(3, {1, 1});
  in.fingerDown(1, {2, 2});
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.touch(0).fingerId, 3);
  EXPECT_EQ(in.touch(1).fingerId, 1);
  in.fingerCancel(3);
  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(in.touch(1).phase, TouchPhase::Stationary);
}

// keyPress and buttonReleased give a change for one frame, while keyDown also holds the key until
// keyUp.
TEST(InputState, KeysAndButtonsLastOneFrame) {
  InputState in;
  in.keyPress("Escape");
  in.buttonReleased("Pause");
  in.keyDown("W");
  in.beginFrame();
  EXPECT_TRUE(in.keyDownThisFrame("Escape"));
  EXPECT_TRUE(in.buttonUp("Pause"));
  EXPECT_TRUE(in.key("W"));
  EXPECT_TRUE(in.keyDownThisFrame("W"));
  in.beginFrame();
  EXPECT_FALSE(in.keyDownThisFrame("Escape"));
  EXPECT_FALSE(in.buttonUp("Pause"));
  EXPECT_TRUE(in.key("W"));
  EXPECT_FALSE(in.keyDownThisFrame("W"));
  in.keyUp("W");
  in.beginFrame();
  EXPECT_FALSE(in.key("W"));
  EXPECT_TRUE(in.keyUpThisFrame("W"));
}

// The game's mapper is for real devices only: what a script feeds (keys, buttons, fingers, tilt)
// reaches the frame as it is, so a scripted window run matches its headless twin.
TEST(InputState, FedInputNeverReachesTheMapperAndDeviceFingerIdsAreTheLowestFree) {
  struct CountingMapper final : InputMapper {
    // Points at the test's own counter, because the input takes ownership of the mapper. The
    // counter is declared before the input and so outlives it.
    int* calls;
    explicit CountingMapper(int* c) : calls(c) {}
    void event(const DeviceEvent&, Vector2, InputState&) override { ++*calls; }
    bool frame(float, Vector2, InputState&) override { return ++*calls, false; }
    void begin(InputState&) override { ++*calls; }
    void releaseAll(InputState&) override { ++*calls; }
  };
  int calls = 0;
  InputState in;
  in.setMapper(std::make_unique<CountingMapper>(&calls));
  in.keyPress("Space");
  in.keyDown("RightArrow");
  in.buttonReleased("SwitchWeapon");
  in.tap({1000, 360});
  in.setAcceleration({0.5f, -0.3f, -0.8f});
  in.beginFrame();
  // A second frame would also catch a mapper called once per frame.
  in.beginFrame();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(in.key("RightArrow"));
  EXPECT_EQ(in.acceleration(), (Vector3{0.5f, -0.3f, -0.8f}));

  EXPECT_EQ(in.takeFingerId(), 0);
  EXPECT_EQ(in.takeFingerId(), 1);
  EXPECT_EQ(in.takeFingerId(), 2);
  // With 0, 1 and 2 taken, freeing 1 leaves a gap that is filled first; 2 is still in use, so the
  // next id is 3.
  in.freeFingerId(1);
  EXPECT_EQ(in.takeFingerId(), 1) << "a freed id is the next one given";
  EXPECT_EQ(in.takeFingerId(), 3);
}
