// Hook timing, liveness, cloning, destruction, messages, delayed calls and routines.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Holds "label:Hook" entries in the order the hooks ran. It is shared by the whole process, so the
// fixture empties it before each test.
std::vector<std::string> g_events;

// Creation, enabling and destruction hooks go to the shared list, where their order matters; the
// hooks that run again and again only count, so they don't flood it.
class Recorder : public Behaviour {
 public:
  static void Reflect(Fields<Recorder>& f) {
    f.Field("label", &Recorder::label);
    f.Field("other", &Recorder::other);
    f.Method("Ping", &Recorder::Ping);
    // Two handlers share the name and differ in argument type, so a message has to be matched on
    // both.
    f.Method<int>("Hit", &Recorder::Hit);
    f.Method<float>("Hit", &Recorder::HitF);
  }
  std::string label = "r";
  Ref<GameObject> other;
  int hits = 0;
  float hitsF = 0;
  int pings = 0;
  void Awake() override { g_events.push_back(label + ":Awake"); }
  void OnEnable() override { g_events.push_back(label + ":OnEnable"); }
  void OnDisable() override { g_events.push_back(label + ":OnDisable"); }
  void Start() override { g_events.push_back(label + ":Start"); }
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedUpdates; }
  void OnDestroy() override { g_events.push_back(label + ":OnDestroy"); }
  void Ping() { ++pings; }
  void Hit(int d) { hits += d; }
  void HitF(float d) { hitsF += d; }
  int updates = 0, fixedUpdates = 0;
};
CORVANE_COMPONENT(Recorder)

class Waiter : public Behaviour {
 public:
  static void Reflect(Fields<Waiter>&) {}
  int stage = 0;
  // stage tells how far the body got. The part before the first wait runs inside StartCoroutine,
  // so stage is 1 at once.
  Routine waitThenMark(float s) {
    stage = 1;
    co_await WaitForSeconds(s);
    stage = 2;
    co_await WaitForSeconds(s);
    stage = 3;
  }
  Routine realTime(float s) {
    co_await WaitForSecondsRealtime(s);
    stage = 9;
  }
  // The first wait makes the deactivation happen while the world is resuming the routine, not
  // inside StartCoroutine.
  Routine stopsItself() {
    co_await WaitForNextFrame{};
    gameObject().SetActive(false);  // cancels this very routine
    stage = 5;                      // still runs: the routine ends at its next wait
    co_await WaitForSeconds(0.1f);
    stage = 6;
  }
};
CORVANE_COMPONENT(Waiter)

class DerivedRecorder : public Recorder {
 public:
  // Takes over the base class's registered fields and methods, so the derived type answers the
  // same messages.
  static void Reflect(Fields<DerivedRecorder>& f) { f.Inherit<Recorder>(); }
};
CORVANE_COMPONENT(DerivedRecorder)

}  // namespace

// The test framework builds a new fixture for each test, so every test has its own world.
class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { g_events.clear(); }
  TestWorld t;
};

// The frame loops skip classes that do not override a hook; an override in a base class counts.
struct GuiOnly : Behaviour {
  void OnGUI() override {}
};
// Its mask must hold both its own hook and the one overridden in its base.
struct StepsAndGui : GuiOnly {
  void FixedUpdate() override {}
};
// Checked while compiling, so a wrong mask stops the build. Recorder also overrides Awake, Start
// and others, but its mask holds just the two per-frame hooks.
static_assert(FrameHooksOf<Behaviour>() == 0);
static_assert(FrameHooksOf<GuiOnly>() == kHookGui);
static_assert(FrameHooksOf<StepsAndGui>() == (kHookGui | kHookFixedUpdate));
static_assert(FrameHooksOf<Recorder>() == (kHookUpdate | kHookFixedUpdate));

// Awake and OnEnable are done by the time load returns; Start waits for the first frame and comes
// before that frame's Update.
TEST_F(Lifecycle, LoadRunsCreationAndEnableThenStartBeforeFirstTick) {
  t.load(R"({"objects":[{"name":"A","components":[{"type":"Recorder","fields":{"label":"a"}}]}]})");
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  t.frames(1);
  EXPECT_EQ(g_events.back(), "a:Start");
  auto* r = t.find("A")->GetComponent<Recorder>();
  EXPECT_EQ(r->updates, 1);
  EXPECT_EQ(r->fixedUpdates, 0);  // 1/60 s holds no 0.02 s step yet
  t.frames(2);
  EXPECT_EQ(r->fixedUpdates, 2);  // 3/60 s = 2.5 steps
}

// 300 frames of 1/60 s are 5 s, and 5 / 0.02 is 250 steps. The exact count would show a step lost
// or gained through rounding.
TEST_F(Lifecycle, HeadlessTimingGivesFiftyTicksPerSecond) {
  t.load(R"({"objects":[{"name":"A","components":[{"type":"Recorder"}]}]})");
  t.frames(300);
  EXPECT_EQ(t.world.time.fixedStepCount, 250);
  EXPECT_NEAR(t.world.time.time, 5.0, 1e-9);
}

// With game time stopped, the 0.1 s wait must not end even after 60 frames, while Update goes on
// running.
TEST_F(Lifecycle, TimeScaleZeroStopsFixedStepsAndGameTimers) {
  t.load(R"({"objects":[{"name":"A","components":[{"type":"Recorder"},{"type":"Waiter"}]}]})");
  t.frames(1);
  auto* w = t.find("A")->GetComponent<Waiter>();
  auto* r = t.find("A")->GetComponent<Recorder>();
  w->StartCoroutine(w->waitThenMark(0.1f));
  Time::setTimeScale(0);
  long long ticks = t.world.time.fixedStepCount;
  t.frames(60);
  EXPECT_EQ(t.world.time.fixedStepCount, ticks);
  EXPECT_EQ(w->stage, 1);
  // One frame before the stop and 60 after it make 61.
  EXPECT_GT(r->updates, 60);  // frame ticks go on
  w->StartCoroutine(w->realTime(0.5f));
  // 0.5 s is 30 frames, plus one to spare for rounding. The first routine also writes stage, but
  // it is still held at its wait and cannot overwrite the 9.
  t.frames(31);
  EXPECT_EQ(w->stage, 9);  // real-time waits still advance
}

// The clone's hooks run before Instantiate returns, so its entries are there with no frame in
// between. Start is left for the next frame.
TEST_F(Lifecycle, CloneRunsCreationAndEnableInsideStartLater) {
  t.load(R"({"objects":[{"name":"Tpl","active":true,"components":[{"type":"Recorder","fields":{"label":"t"}}]}]})");
  t.frames(1);
  // Drops the template's own entries, which carry the same label as the clone's.
  g_events.clear();
  GameObject* c = t.world.Instantiate(*t.find("Tpl"), {1, 2, 3}, Quaternion::identity());
  EXPECT_EQ(g_events, (std::vector<std::string>{"t:Awake", "t:OnEnable"}));
  EXPECT_FALSE(c->GetComponent<Recorder>()->started());
  EXPECT_EQ(c->transform().position(), (Vector3{1, 2, 3}));
  t.frames(1);
  EXPECT_TRUE(c->GetComponent<Recorder>()->started());
}

// Root refers to its own child and the child to an object outside the tree. In the copy the first
// must point at the copied child, the second at the same outside object.
TEST_F(Lifecycle, CloneMapsReferencesInsideTheTreeAndKeepsOutsideOnes) {
  t.load(R"({"objects":[
    {"name":"Outside"},
    {"name":"Root","components":[{"type":"Recorder","fields":{"other":"/Root/Kid"}}],
     "children":[{"name":"Kid","components":[{"type":"Recorder","fields":{"other":"/Outside"}}]}]}]})");
  GameObject* c = t.world.Instantiate(*t.find("Root"));
  // Searched for below the clone, because the template has a Kid as well.
  GameObject* kid = &c->transform().Find("Kid")->gameObject();
  EXPECT_EQ(c->GetComponent<Recorder>()->other.get(), kid);
  EXPECT_EQ(kid->GetComponent<Recorder>()->other.get(), t.find("Outside"));
}

// An object loaded inactive gets no hooks, even as frames pass. Awake runs once, on the first
// activation; later switches give only OnDisable and OnEnable.
TEST_F(Lifecycle, InactiveObjectIsCreatedOnFirstActivation) {
  t.load(R"({"objects":[{"name":"A","active":false,"components":[{"type":"Recorder","fields":{"label":"a"}}]}]})");
  t.frames(2);
  EXPECT_TRUE(g_events.empty());
  GameObject* a = nullptr;
  // Find skips inactive objects, so the test walks the full list to get hold of this one.
  for (GameObject* g : t.world.objects())
    if (g->name == "A") a = g;
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(t.world.Find("A"), nullptr);  // searches see active objects only
  a->SetActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  a->SetActive(false);
  a->SetActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnEnable"}));
}

// The routine belongs to the child, but switching off the parent cancels it at once. The 30 frames
// last 0.5 s, ten times its wait, so a surviving routine would have moved stage on.
TEST_F(Lifecycle, DeactivationCancelsWaitingRoutinesOfTheTree) {
  t.load(R"({"objects":[{"name":"P","children":[{"name":"C","components":[{"type":"Waiter"}]}]}]})");
  auto* w = t.find("P/C")->GetComponent<Waiter>();
  w->StartCoroutine(w->waitThenMark(0.05f));
  EXPECT_EQ(w->runningRoutines(), 1u);
  t.find("P")->SetActive(false);
  EXPECT_EQ(w->runningRoutines(), 0u);
  t.frames(30);
  EXPECT_EQ(w->stage, 1);
}

// 30 frames are far more than the 0.1 s wait needs, so a stage still at 5 means the routine was
// not resumed.
TEST_F(Lifecycle, ARoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
  t.load(R"({"objects":[{"name":"A","components":[{"type":"Waiter"}]}]})");
  auto* w = t.find("A")->GetComponent<Waiter>();
  w->StartCoroutine(w->stopsItself());
  t.frames(30);
  EXPECT_EQ(w->stage, 5);
}

// 0.5 s is 30 frames: after 29 the wait is still on, after 31 it is over. Another 30 finish the
// second wait, and the ended routine is no longer counted.
TEST_F(Lifecycle, RoutinesWaitGameTime) {
  t.load(R"({"objects":[{"name":"A","components":[{"type":"Waiter"}]}]})");
  auto* w = t.find("A")->GetComponent<Waiter>();
  w->StartCoroutine(w->waitThenMark(0.5f));
  t.frames(29);
  EXPECT_EQ(w->stage, 1);
  t.frames(2);
  EXPECT_EQ(w->stage, 2);
  t.frames(30);
  EXPECT_EQ(w->stage, 3);
  EXPECT_EQ(w->runningRoutines(), 0u);
}

// Destroying A also takes its child and its components. A Ref tests true until the frame ends,
// then false; get() gives null, while going through the arrow throws.
TEST_F(Lifecycle, DestructionIsDeferredToTheEndOfTheFrameAndKillsReferences) {
  t.load(R"({"objects":[{"name":"A","components":[{"type":"Recorder","fields":{"label":"a"}}],
                         "children":[{"name":"B"}]}]})");
  GameObject* a = t.find("A");
  Ref<GameObject> ra = a;
  Ref<GameObject> rb = t.find("A/B");
  Ref<Recorder> rr = a->GetComponent<Recorder>();
  t.world.Destroy(a);
  EXPECT_TRUE(ra);  // until the end of the frame
  t.frames(1);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
  EXPECT_FALSE(rr);
  EXPECT_EQ(rr.get(), nullptr);
  EXPECT_THROW(rr->Ping(), MissingReferenceError);
  EXPECT_EQ(g_events.back(), "a:OnDestroy");
}

// 59 frames are just under 1 s and 61 just over, so the check does not hang on the rounding of
// frame 60.
TEST_F(Lifecycle, DestroyAfterADelayUsesGameTime) {
  t.load(R"({"objects":[{"name":"A"}]})");
  Ref<GameObject> a = t.find("A");
  t.world.Destroy(a.get(), 1.0f);
  t.frames(59);
  EXPECT_TRUE(a);
  t.frames(2);
  EXPECT_FALSE(a);
}

// Nothing is converted between argument types: were 3 also given to the float handler, hitsF would
// be 3.5. The loop covers both components, since DerivedRecorder is a Recorder too.
TEST_F(Lifecycle, MessagesReachHandlersOfThatArgumentTypeOnly) {
  t.load(R"({"objects":[{"name":"A","components":[{"type":"Recorder"},{"type":"DerivedRecorder"}]}]})");
  GameObject* a = t.find("A");
  a->SendMessage("Hit", 3);
  a->SendMessage("Hit", 0.5f);
  a->SendMessage("Ping");
  for (auto* r : a->GetComponents<Recorder>()) {
    EXPECT_EQ(r->hits, 3);
    EXPECT_FLOAT_EQ(r->hitsF, 0.5f);
    EXPECT_EQ(r->pings, 1);
  }
  a->SendMessage("Nobody", SendMessageOptions::DontRequireReceiver);
  // An empty log here also shows that the earlier messages all found a receiver.
  EXPECT_EQ(t.world.log.total(), 0);
  a->SendMessage("Nobody");
  EXPECT_EQ(t.logCount("SendMessage Nobody has no receiver!"), 1);
  // An inactive object receives nothing.
  a->SetActive(false);
  a->SendMessage("Hit", 1, SendMessageOptions::DontRequireReceiver);
  EXPECT_EQ(a->GetComponent<Recorder>()->hits, 3);
}

// 0.5 s is 30 frames, so the call is still waiting after 29 and has been made after 31. For a name
// with no method, the log is checked after the frame in which the call falls due.
TEST_F(Lifecycle, DelayedCallsByNameInGameTime) {
  t.load(R"({"objects":[{"name":"A","components":[{"type":"Recorder"}]}]})");
  auto* r = t.find("A")->GetComponent<Recorder>();
  r->Invoke("Ping", 0.5f);
  EXPECT_TRUE(r->IsInvoking("Ping"));
  t.frames(29);
  EXPECT_EQ(r->pings, 0);
  t.frames(2);
  EXPECT_EQ(r->pings, 1);
  r->Invoke("Missing", 0);
  t.frames(1);
  EXPECT_EQ(t.logCount("Trying to Invoke method: Recorder.Missing couldn't be called."), 1);
}

TEST_F(Lifecycle, AHookThatThrowsIsLoggedAndOthersGoOn) {
  t.load(R"({"objects":[{"name":"A","components":[{"type":"Recorder"}]},{"name":"B","components":[{"type":"Recorder"}]}]})");
  Ref<GameObject> gone = t.world.CreateObject("Gone");
  // Destroy takes effect at the end of the frame, so the frame below is what makes the reference
  // dead.
  t.world.Destroy(gone.get());
  t.frames(1);
  auto* b = t.find("B")->GetComponent<Recorder>();
  t.find("A")->GetComponent<Recorder>()->other = nullptr;
  // A dead reference dereferenced inside a message handler.
  t.world.guard(*b, "Update", [&] { (void)gone->name; });
  EXPECT_TRUE(t.logged("ERROR: Recorder.Update on 'B'"));
  t.frames(1);
  EXPECT_EQ(b->updates, 2);
}

// X has no Enemy tag and E3 is inactive, so only E1 and E2 are found. E2's Recorder was created
// before R2's, which makes it the first of its type.
TEST_F(Lifecycle, TagSearchAndFirstOfTypeFollowCreationOrder) {
  t.load(R"({"objects":[{"name":"E1","tag":"Enemy"},{"name":"X"},{"name":"E2","tag":"Enemy","components":[{"type":"Recorder","fields":{"label":"first"}}]},
                         {"name":"E3","tag":"Enemy","active":false},{"name":"R2","components":[{"type":"Recorder","fields":{"label":"second"}}]}]})");
  auto found = GameObject::FindGameObjectsWithTag("Enemy");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->name, "E1");
  EXPECT_EQ(found[1]->name, "E2");
  EXPECT_EQ(FindObjectOfType<Recorder>()->label, "first");
}

// The starting object comes first, then each child followed by its own children, so a1 comes
// before c. The inactive B is left out.
TEST_F(Lifecycle, ComponentsInActiveDescendantsInHierarchyOrder) {
  t.load(R"({"objects":[{"name":"R","components":[{"type":"Recorder","fields":{"label":"r"}}],"children":[
    {"name":"A","components":[{"type":"Recorder","fields":{"label":"a"}}],"children":[{"name":"A1","components":[{"type":"Recorder","fields":{"label":"a1"}}]}]},
    {"name":"B","active":false,"components":[{"type":"Recorder","fields":{"label":"b"}}]},
    {"name":"C","components":[{"type":"Recorder","fields":{"label":"c"}}]}]}]})");
  std::vector<std::string> labels;
  for (auto* r : t.find("R")->GetComponentsInChildren<Recorder>()) labels.push_back(r->label);
  EXPECT_EQ(labels, (std::vector<std::string>{"r", "a", "a1", "c"}));
}

// No frame runs after clearScene, so Drop has to be gone by the time the call returns.
TEST_F(Lifecycle, ObjectsKeptAcrossSceneLoadsSurvive) {
  t.load(R"({"objects":[{"name":"Keep","dontDestroyOnLoad":true},{"name":"Drop"}]})");
  Ref<GameObject> keep = t.find("Keep"), drop = t.find("Drop");
  t.world.clearScene();
  EXPECT_TRUE(keep);
  EXPECT_FALSE(drop);
}

namespace {
class FindsOthers : public Behaviour {
 public:
  static void Reflect(Fields<FindsOthers>&) {}
  Ref<Recorder> found;
  // Searches during creation on purpose, the earliest moment a component can look for another.
  void Awake() override { found = FindObjectOfType<Recorder>(); }
};
CORVANE_COMPONENT(FindsOthers)
}  // namespace

// Seeker is listed first, so its Awake finds Later's Recorder only if the loader builds all the
// objects before it runs any creation hook.
TEST_F(Lifecycle, CreationHooksOfALoadSeeEveryObjectOfThatLoad) {
  t.load(R"({"objects":[{"name":"Seeker","components":[{"type":"FindsOthers"}]},
                        {"name":"Later","components":[{"type":"Recorder","fields":{"label":"later"}}]}]})");
  auto* s = t.find("Seeker")->GetComponent<FindsOthers>();
  ASSERT_TRUE(s->found);
  EXPECT_EQ(s->found->label, "later");
}

// The child is marked twice, once itself and once as part of its parent. The test counts entries
// instead of comparing the list, so it does not fix which of the two goes first.
TEST_F(Lifecycle, DestroyingAParentAndItsChildTogetherRunsEachDestroyHookOnce) {
  t.load(R"({"objects":[{"name":"P","components":[{"type":"Recorder","fields":{"label":"p"}}],
                         "children":[{"name":"C","components":[{"type":"Recorder","fields":{"label":"c"}}]}]}]})");
  t.world.Destroy(t.find("P/C"));
  t.world.Destroy(t.find("P"));
  t.frames(1);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "c:OnDestroy"), 1);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "p:OnDestroy"), 1);
}
