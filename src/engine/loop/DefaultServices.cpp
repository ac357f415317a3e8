// The engine's default services and their place in the frame. A World is made with these, in
// the frame order of World.h; each one is a small step over a subsystem's own state, which lives in
// the World's slots. This file is where the core's World meets the subsystems: the core includes
// none of them, and none of them includes this folder.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/HouseAdNetwork.h"
#include "engine/app/AppPause.h"
#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UiWidgets.h"

namespace engine {

// The engine is a static library: calling this keeps the file with the registrations of the
// visual components (cameras, lights, renderers, particles) in every program.
void linkRenderRegistration();  // visual/RenderRegistration.cpp

namespace {

// The store in memory is made at its first use: a run that sets its own (every game session) never
// pays for a second SQLite schema on its way to the first frame.
struct PrefsSlot {
  std::unique_ptr<PrefsStore> store;
};

struct AdsSlot {
  std::unique_ptr<ads::AdsSdk> sdk = std::make_unique<ads::HouseAdNetwork>();
};

// 2. The physics step and its contact hooks.
struct PhysicsStep final : Service {
  void fixedStep(World& w) override {
    PhysicsWorld& p = w.physics();
    p.step(w.time.fixedDeltaTime);
    p.dispatchContacts();
  }
};

// 3. Input for the frame: the touch list's phases, keys and buttons of this frame.
struct InputStep final : Service {
  void input(World& w) override {
    InputState& in = w.input();
    in.beginFrame();
    // A finger that lands on a button of the GUI on screen belongs to that button, so a tap on
    // pause or a weapon switch over the fire zone does not fire too.
    const float h = static_cast<float>(w.screen.height);
    for (const Touch& t : in.touches())
      if (t.phase == TouchPhase::Began && w.gui().buttonAt({t.position.x, h - t.position.y})) in.claimFinger(t.fingerId);
  }
};

// 3. The ad network's events, between frame ticks; a full-screen ad then takes the input.
struct AdNetworkStep final : Service {
  void input(World& w) override {
    ads::AdsSdk& network = w.ads();
    network.tick(w);
    w.input().setSuppressed(network.capturesInput());
  }
};

// 3. A screen held upright holds the game still behind a hint (the game is played sideways), as a
// hidden tab does; its taps and keys reach nothing.
struct PortraitHold final : Service {
  void input(World& w) override {
    AppPause& hold = w.slot<AppPause>();
    const bool upright = w.screen.orientation() == ScreenState::Orientation::Portrait;
    if (upright != hold.holds(AppPause::Portrait)) hold.set(w, AppPause::Portrait, upright);
    hold.apply(w);
    if (upright) w.input().setSuppressed(true);
  }
};

// 3. Taps reach retained UI buttons; the back key closes the front panel before the game sees it.
struct UiTaps final : Service {
  void input(World& w) override {
    ui::dispatchClicks(w);
    ui::dispatchBack(w);
  }
};

// In front of the whole pass, over the whole device screen.
void drawRotateHint(World& w, GuiRecorder& rec) {
  rec.beginHook("RotateHint");
  const Rect all = w.screen.deviceRectLogical();
  rec.setColor({1, 1, 1, 1.7f});  // the box's shade (0.55 alpha) made nearly opaque
  rec.box(all, "", nullptr);
  rec.setColor(Color::white());
  GUIStyle text = GUISkin::centred(40, TextAnchor::MiddleCenter);
  text.wordWrap = true;
  rec.label({all.x + 40, all.y, all.width - 80, all.height}, "Turn your phone sideways to fly.", &text);
}

// 6. The GUI pass: a fresh record with this frame's clicks, then every GUI hook.
struct GuiPass final : Service {
  void gui(World& w) override {
    std::vector<Vector2> clicks;
    for (Vector2 p : w.input().clicks()) clicks.push_back({p.x, static_cast<float>(w.screen.height) - p.y});
    GuiRecorder& rec = w.gui();
    rec.begin(w.screen.width, w.screen.height, std::move(clicks));
    w.runGuiHooks([&rec](Behaviour& b) { rec.beginHook(b.gameObject().name); });
    if (w.slot<AppPause>().holds(AppPause::Portrait)) drawRotateHint(w, rec);
  }
};

// 7. Sounds that no mixer takes are counted and dropped.
struct UnplayedSounds final : Service {
  void endOfFrame(World& w) override { w.slot<AudioQueue>().endOfFrame(); }
};

// 7. A scene load requested during the frame.
struct SceneLoad final : Service {
  void endOfFrame(World& w) override { w.scenes().processPendingLoad(); }
};

struct DefaultServices {
  PhysicsStep physics;
  InputStep input;
  AdNetworkStep ads;
  PortraitHold portrait;
  UiTaps ui;
  GuiPass gui;
  UnplayedSounds sounds;
  SceneLoad scenes;
};

}  // namespace

World::World() : World(CoreOnly{}) {
  linkRenderRegistration();
  slot<InputState>().setLog(&log);
  slot<GuiRecorder>();
  slot<PrefsSlot>();
  slot<PhysicsWorld>();
  slot<SceneLoader>();
  slot<AdsSlot>();
  DefaultServices& d = slot<DefaultServices>();
  for (Service* s : std::initializer_list<Service*>{&d.physics, &d.input, &d.ads, &d.portrait, &d.ui, &d.gui, &d.sounds, &d.scenes})
    addService(*s);
}

InputState& World::input() { return slot<InputState>(); }
GuiRecorder& World::gui() { return slot<GuiRecorder>(); }
PhysicsWorld& World::physics() { return slot<PhysicsWorld>(); }
PrefsStore& World::prefs() {
  std::unique_ptr<PrefsStore>& store = slot<PrefsSlot>().store;
  if (!store) store = std::make_unique<PrefsStore>("", [](const std::string&) {});
  return *store;
}
void World::setPrefs(std::unique_ptr<PrefsStore> p) { slot<PrefsSlot>().store = std::move(p); }
SceneLoader& World::scenes() { return slot<SceneLoader>(); }
ads::AdsSdk& World::ads() { return *slot<AdsSlot>().sdk; }
void World::setAds(std::unique_ptr<ads::AdsSdk> a) { slot<AdsSlot>().sdk = std::move(a); }

}  // namespace engine
