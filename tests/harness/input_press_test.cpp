// Script presses find buttons by name or caption, wait for them within their window, and fail
// naming the script line when none shows; the report lists active retained texts by name.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/gui/Gui.h"
#include "engine/ui/UiWidgets.h"
#include "harness/InputScript.h"
#include "harness/Report.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Joins a script to a world of its own. The text is parsed under the name s.jsonl, which is why
// the failure tests look for that name at the front of the message.
struct ScriptRun {
  TestWorld tw;
  InputScript script;
  explicit ScriptRun(const std::string& text) : script(InputScript::parse(text, "s.jsonl")) {}
  // The script is fed before the frame runs, with the time that frame brings the clock to, so a
  // press can act in the frame that reaches its time. A press that runs out of time throws
  // InputScriptFailure through here to the test.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      script.feed(tw.world.time.unscaledTime + TestWorld::kFrame, tw.world);
      tw.world.frame(TestWorld::kFrame);
    }
  }
};

// The world owns the object, so callers just borrow the pointer. Name and caption are set apart
// because a press may match either one.
UIButton* addButton(World& w, const std::string& name, const std::string& caption, Rect r) {
  GameObject* g = w.CreateObject(name);
  UIButton* b = g->AddComponent<UIButton>();
  b->text = caption;
  b->rect = r;
  return b;
}

// Draws an immediate-mode button, which exists for the script just in those passes where OnGUI
// draws it.
class GuiButtonDrawer : public Behaviour {
 public:
  bool visible = false;
  int presses = 0;
  void OnGUI() override {
    if (!visible) return;
    GUIUtility::ScaleAroundPivot({2, 2}, {0, 0});  // the press must follow the drawing matrix
    // Scaled by two about the origin, the button covers x 200 to 360 and y 100 to 180 on screen.
    // Its unscaled centre (140, 70) lies outside that area, so a press that ignored the matrix
    // would miss.
    if (GUI::Button(Rect{100, 50, 80, 40}, "Retry")) ++presses;
  }
};

}  // namespace

// "Play" matches the object's name, "Watch video" the caption of an object named WatchVideo. The
// run goes on well past 0.2 s, so a press that repeated would push a count above one.
TEST(InputScriptPress, PressesRetainedButtonsByNameOrCaptionOnce) {
  ScriptRun r("{\"t\": 0.1, \"press\": \"Play\"}\n{\"t\": 0.2, \"press\": \"Watch video\"}\n");
  UIButton* play = addButton(r.tw.world, "Play", "PLAY", {100, 100, 200, 80});
  UIButton* watch = addButton(r.tw.world, "WatchVideo", "Watch video", {1500, 900, 300, 100});
  r.frames(30);
  EXPECT_EQ(play->clicks(), 1);
  EXPECT_EQ(watch->clicks(), 1);
  EXPECT_TRUE(r.script.finished());
}

// The window runs from 0.1 s to 2.1 s. After 60 frames, about one second, the press is due but
// still waiting, so the script is neither finished nor failed.
TEST(InputScriptPress, WaitsWithinItsWindowForTheButtonToShow) {
  ScriptRun r("{\"t\": 0.1, \"press\": \"StartGame\", \"within\": 2}\n");
  UIButton* start = addButton(r.tw.world, "StartGame", "", {800, 500, 200, 80});
  start->gameObject().SetActive(false);
  r.frames(60);
  EXPECT_EQ(start->clicks(), 0);
  EXPECT_FALSE(r.script.finished());
  start->gameObject().SetActive(true);
  r.frames(3);
  EXPECT_EQ(start->clicks(), 1);
  EXPECT_TRUE(r.script.finished());
}

// The script is fed before the first frame has drawn anything, so a press due at time 0 needs its
// window to reach a frame where the button is known.
TEST(InputScriptPress, PressesGuiButtonsThroughTheirMatrix) {
  ScriptRun r("{\"t\": 0, \"press\": \"Retry\", \"within\": 1}\n");
  GuiButtonDrawer* d = r.tw.world.CreateObject("Drawer")->AddComponent<GuiButtonDrawer>();
  d->visible = true;
  r.frames(10);
  EXPECT_EQ(d->presses, 1);
}

TEST(InputScriptPress, FailsNamingTheLineWhenNoButtonShows) {
  for (const char* script : {"{\"t\": 0, \"key\": \"A\"}\n{\"t\": 0.1, \"press\": \"Missing\"}\n",
                             "{\"t\": 0, \"key\": \"A\"}\n{\"t\": 0.1, \"press\": \"Missing\", \"within\": 0.5}\n"}) {
    ScriptRun r(script);
    addButton(r.tw.world, "Present", "Missing?", {0, 0, 100, 100});
    try {
      r.frames(60);
      ADD_FAILURE() << "no failure for " << script;
    } catch (const InputScriptFailure& e) {
      EXPECT_EQ(std::string(e.what()).rfind("s.jsonl:2: press: no button 'Missing'", 0), 0u) << e.what();
    }
  }
}

// Presses waiting for the same button all land when it shows; of those that never see theirs, the
// first to run out is the one reported, wherever it stands among the others.
TEST(InputScriptPress, ManyWaitingPressesLandOrFailInTimeOrder) {
  // The windows end at 5.1, 5.1, 5.2, 2.2 and 0.8 s in line order, so the last line is the first
  // to run out.
  ScriptRun r(
      "{\"t\": 0.1, \"press\": \"B\", \"within\": 5}\n"
      "{\"t\": 0.1, \"press\": \"A\", \"within\": 5}\n"
      "{\"t\": 0.2, \"press\": \"B\", \"within\": 5}\n"
      "{\"t\": 0.2, \"press\": \"C\", \"within\": 2}\n"
      "{\"t\": 0.3, \"press\": \"C\", \"within\": 0.5}\n");
  UIButton* a = addButton(r.tw.world, "A", "", {100, 100, 200, 80});
  UIButton* b = addButton(r.tw.world, "B", "", {500, 100, 200, 80});
  a->gameObject().SetActive(false);
  b->gameObject().SetActive(false);
  r.frames(30);
  // A shows while the earlier press for B is still waiting, so one unmet press must not hold up
  // those after it.
  a->gameObject().SetActive(true);
  r.frames(2);
  b->gameObject().SetActive(true);
  r.frames(2);
  EXPECT_EQ(a->clicks(), 1);
  EXPECT_EQ(b->clicks(), 2);
  try {
    r.frames(60);
    ADD_FAILURE() << "no failure";
  } catch (const InputScriptFailure& e) {
    EXPECT_EQ(std::string(e.what()).rfind("s.jsonl:5: press: no button 'C'", 0), 0u) << e.what();
  }
}

// The cases are an empty name, a negative window, a window on a key instead of a press, and a name
// that is not a string. Parsing itself must throw, before anything is fed.
TEST(InputScriptPress, BadPressLinesAreRejected) {
  for (const char* line : {"{\"t\": 1, \"press\": \"\"}", "{\"t\": 1, \"press\": \"A\", \"within\": -1}",
                           "{\"t\": 1, \"key\": \"A\", \"within\": 1}", "{\"t\": 1, \"press\": 3}"}) {
    EXPECT_THROW(InputScript::parse(line, "f"), std::runtime_error) << line;
  }
}

TEST(ReportUi, ListsActiveRetainedTextsByName) {
  TestWorld tw;
  auto text = [&](const std::string& name, const std::string& value, Transform* parent = nullptr) {
    GameObject* g = tw.world.CreateObject(name, parent);
    g->AddComponent<UIText>()->text = value;
    return g;
  };
  GameObject* panel = text("Coins", "500");
  text("Coins", "12", &panel->transform());  // same name: told apart by path
  text("Hidden", "x")->SetActive(false);
  nlohmann::json report = BuildReport(tw.world, {});
  // Comparing the whole object also proves that the inactive text is left out.
  EXPECT_EQ(report["ui"], (nlohmann::json{{"Coins", "500"}, {"Coins/Coins", "12"}}));
}
