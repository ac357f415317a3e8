/*
 * Redraws the whole start menu on each GUI pass from a fixed table of buttons; a press is handled
 * in the same pass by loading the scene in that table row.
 */
#include "game/Mainmeu.h"

#include "engine/app/Application.h"
#include "engine/core/Registry.h"
#include "engine/gui/GuiFields.h"
#include "engine/scene/SceneLoader.h"
#include "hud/ShellLayout.h"

namespace CorvaneKit {

namespace {
struct DemoEntry {
  int below;  ///< pixels below the screen's middle
  const char* caption;
  const char* scene;
};
// The fourth caption has a space, its scene name none.
constexpr DemoEntry kDemos[] = {
    {50, "Classic", "Classic"},
    {100, "Modern", "Modern"},
    {150, "Invasion", "Invasion"},
    {200, "Star Fighter", "StarFighter"},
};
constexpr const char* kCredit = "Corvane demo scenes  -  tap a fight to fly it, Escape pauses";
}  // namespace

void Mainmeu::Reflect(engine::Fields<Mainmeu>& f) {
  f.Field("skin", &Mainmeu::skin);
  f.Field("Logo", &Mainmeu::Logo);
}

void Mainmeu::OnGUI() {
  // Set before anything is drawn, since the buttons and the label take their look from the current
  // skin.
  if (skin) engine::GUI::setSkin(*skin);
  shell::drawLogo(Logo);
  for (const DemoEntry& d : kDemos)
    if (engine::GUI::Button(shell::buttonRect(d.below), d.caption)) engine::SceneManager::LoadScene(d.scene);
  const int W = engine::Screen::width(), H = engine::Screen::height();
  engine::GUI::skin().label.alignment = engine::TextAnchor::MiddleCenter;
  // Spans the full width so centring is on the screen; at height 1080 it covers 990 to 1040.
  engine::GUI::Label({0, static_cast<float>(H - 90), static_cast<float>(W), 50}, kCredit);
}

CORVANE_COMPONENT(Mainmeu)

}  // namespace CorvaneKit
