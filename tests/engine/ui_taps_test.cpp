// Taps on retained widgets: a named touch-controls button reports its release in the frame of the
// tap, and a modal backdrop keeps taps from the buttons drawn below it.
#include <gtest/gtest.h>

#include "engine/gui/Pressable.h"
#include "engine/input/Input.h"
#include "engine/ui/UiWidgets.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// The centre of a reference-canvas rectangle as a touch on the 1280x720 logical screen (1.5
// canvas units a logical pixel).
Vector2 tapPoint(const Rect& r) { return {(r.x + r.width / 2) / 1.5f, 720 - (r.y + r.height / 2) / 1.5f}; }

TEST(UiTaps, TouchButtonIsReleasedInTheFrameOfTheTapOnly) {
  TestWorld t;
  UIButton* pause = t.world.CreateObject("Pause")->AddComponent<UIButton>();
  pause->rect = {1790, 20, 110, 110};
  pause->touchButton = "Pause";
  t.world.input().click(tapPoint(pause->rect));
  t.frames(1);
  EXPECT_TRUE(t.world.input().buttonUp("Pause"));
  EXPECT_FALSE(t.logged("has no target")) << "a touch button calls no operation";
  t.frames(1);
  EXPECT_FALSE(t.world.input().buttonUp("Pause"));
}

TEST(UiTaps, BackdropThatTakesTapsShieldsTheButtonsBelow) {
  TestWorld t;
  UIButton* below = t.world.CreateObject("Play")->AddComponent<UIButton>();
  below->rect = {760, 400, 400, 120};
  GameObject* modal = t.world.CreateObject("Modal");
  UIImage* backdrop = modal->AddComponent<UIImage>();
  backdrop->rect = {0, 0, 1920, 1080};
  backdrop->raycastTarget = true;

  t.world.input().click(tapPoint(below->rect));
  t.frames(1);
  EXPECT_EQ(below->clicks(), 0);

  backdrop->raycastTarget = false;  // a plain image lets taps through
  t.world.input().click(tapPoint(below->rect));
  t.frames(1);
  EXPECT_EQ(below->clicks(), 1);

  // A script's press waits: the button shows but a tap on it would land on the backdrop.
  backdrop->raycastTarget = true;
  EXPECT_FALSE(gui::findPressable(t.world, "Play"));
  modal->SetActive(false);
  EXPECT_TRUE(gui::findPressable(t.world, "Play"));  // a hidden modal shields nothing
  t.world.input().click(tapPoint(below->rect));
  t.frames(1);
  EXPECT_EQ(below->clicks(), 2);
}

}  // namespace
