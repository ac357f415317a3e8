// Taps on retained widgets: a named touch-controls button reports its release in the frame of the
// tap, a modal backdrop keeps taps from the buttons drawn below it, and prompts and notices sit in
// front of every other panel and close first on the back key.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/gui/Pressable.h"
#include "engine/input/Input.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UiWidgets.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class PanelTestGame : public Behaviour {
 public:
  static void Reflect(Fields<PanelTestGame>& f) {
    f.Method("Play", &PanelTestGame::Play);
    f.Method("No", &PanelTestGame::No);
  }
  int plays = 0, nos = 0, backs = 0;
  void Play() { ++plays; }
  void No() { ++nos; }
  void Update() override { backs += Input::GetKeyDown("Escape") ? 1 : 0; }
};
CORVANE_COMPONENT(PanelTestGame)

// By name, shown or not (World::Find sees shown objects only).
GameObject* named(World& w, const std::string& name) {
  for (GameObject* g : w.objects())
    if (g->name == name) return g;
  return nullptr;
}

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

// The prompt comes first in the scene, the screen's full-size button after it: without the rule the
// screen would draw over the prompt and take its taps.
TEST(UiPanels, PromptsAndNoticesShowInFrontAndTheBackKeyClosesTheFrontOneFirst) {
  TestWorld t;
  t.load(R"({"objects": [
    {"name": "Game", "components": [{"type": "PanelTestGame"}]},
    {"name": "Prompt", "active": false, "components": [{"type": "UIPanel", "fields": {"top": true, "backButton": "No"}}],
     "children": [{"name": "No", "components": [{"type": "Button", "fields": {"rect": [760, 400, 400, 120], "target": "/Game", "method": "No"}}]}]},
    {"name": "Notice", "active": false, "components": [{"type": "UIPanel", "fields": {"top": true}}],
     "children": [{"name": "Line", "components": [{"type": "Text", "fields": {"rect": [0, 980, 1920, 80], "text": "Saved"}}]}]},
    {"name": "Screen", "components": [{"type": "UIPanel", "fields": {"closesOnBack": false}}],
     "children": [{"name": "Play", "components": [{"type": "Button", "fields": {"rect": [0, 0, 1920, 1080], "target": "/Game", "method": "Play"}}]}]}
  ]})");
  t.frames(1);
  auto* game = t.find("Game")->GetComponent<PanelTestGame>();
  const Vector2 onNo = tapPoint({760, 400, 400, 120});
  auto back = [&] {
    t.world.input().keyPress("Escape");
    t.frames(1);
  };
  // Nothing open that closes on the back key: it reaches the game.
  back();
  EXPECT_EQ(game->backs, 1);

  named(t.world, "Prompt")->SetActive(true);
  t.world.input().click(onNo);
  t.frames(1);
  EXPECT_EQ(game->nos, 1);
  EXPECT_EQ(game->plays, 0) << "the screen drawn later in the scene is behind the prompt";
  EXPECT_EQ(ui::drawOrder(t.world).back(), named(t.world, "No"));

  back();  // presses the prompt's own close button; the game does not see the key
  EXPECT_EQ(game->nos, 2);
  EXPECT_EQ(game->backs, 1);

  // A notice shown after the prompt is in front of it: the back key hides it, then the prompt's turn.
  named(t.world, "Notice")->SetActive(true);
  EXPECT_EQ(ui::drawOrder(t.world).back(), named(t.world, "Line"));
  back();
  EXPECT_FALSE(named(t.world, "Notice")->activeSelf());
  EXPECT_TRUE(named(t.world, "Prompt")->activeSelf());
  EXPECT_EQ(game->nos, 2);
  back();
  EXPECT_EQ(game->nos, 3);
  EXPECT_EQ(game->backs, 1);

  named(t.world, "Prompt")->SetActive(false);
  t.world.input().click(onNo);
  t.frames(1);
  EXPECT_EQ(game->plays, 1);
}

}  // namespace
