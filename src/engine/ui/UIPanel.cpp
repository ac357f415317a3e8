#include "engine/ui/UIPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiWidgets.h"

namespace engine {

namespace {

struct PanelSlot {
  std::vector<Ref<UIPanel>> open;      ///< enabled panels, in no particular order
  unsigned long long shown = 0;        ///< the last shown order handed out
  std::vector<GameObject*> order;      ///< drawOrder's buffer, kept so a frame allocates nothing
  std::vector<std::vector<GameObject*>> onTop;  ///< per open top panel, its objects
};

bool showing(const GameObject& g) { return g.activeInHierarchy() && !g.destroyPending(); }

UIButton* buttonIn(Transform& t, const std::string& name) {
  if (t.gameObject().name == name)
    if (UIButton* b = t.gameObject().GetComponent<UIButton>()) return b;
  for (int i = 0; i < t.childCount(); ++i)
    if (UIButton* b = buttonIn(*t.GetChild(i), name)) return b;
  return nullptr;
}

}  // namespace

void UIPanel::Reflect(Fields<UIPanel>& f) {
  f.Field("top", &UIPanel::top);
  f.Field("closesOnBack", &UIPanel::closesOnBack);
  f.Field("backButton", &UIPanel::backButton);
}

void UIPanel::OnEnable() {
  PanelSlot& s = gameObject().world().slot<PanelSlot>();
  shownOrder_ = ++s.shown;
  if (std::none_of(s.open.begin(), s.open.end(), [this](const Ref<UIPanel>& p) { return p.get() == this; }))
    s.open.push_back(this);
}

void UIPanel::OnDisable() {
  PanelSlot& s = gameObject().world().slot<PanelSlot>();
  std::erase_if(s.open, [this](const Ref<UIPanel>& p) { return !p || p.get() == this; });
}

namespace ui {

const std::vector<GameObject*>& drawOrder(World& world) {
  PanelSlot& s = world.slot<PanelSlot>();
  std::vector<UIPanel*> tops;
  for (const Ref<UIPanel>& p : s.open)
    if (UIPanel* panel = p.get(); panel && panel->top && showing(panel->gameObject())) tops.push_back(panel);
  if (tops.empty()) return world.objects();
  std::sort(tops.begin(), tops.end(), [](const UIPanel* a, const UIPanel* b) { return a->shownOrder() < b->shownOrder(); });
  s.order.clear();
  if (s.onTop.size() < tops.size()) s.onTop.resize(tops.size());
  for (auto& list : s.onTop) list.clear();
  for (GameObject* g : world.objects()) {
    // An object goes with the nearest top panel it lies in (a top panel inside another moves on
    // its own).
    size_t owner = tops.size();
    for (Transform* t = &g->transform(); t && owner == tops.size(); t = t->parent())
      for (size_t i = 0; i < tops.size(); ++i)
        if (&tops[i]->gameObject() == &t->gameObject()) owner = i;
    (owner == tops.size() ? s.order : s.onTop[owner]).push_back(g);
  }
  for (size_t i = 0; i < tops.size(); ++i) s.order.insert(s.order.end(), s.onTop[i].begin(), s.onTop[i].end());
  return s.order;
}

void dispatchBack(World& world) {
  InputState& in = world.input();
  if (!in.keyDownThisFrame("Escape")) return;  // also false while a full-screen ad holds the input
  const std::vector<GameObject*>& order = drawOrder(world);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject& g = **it;
    if (!showing(g)) continue;
    UIPanel* panel = g.GetComponent<UIPanel>();
    if (!panel || !panel->enabled() || !panel->closesOnBack) continue;
    in.consumeKeyDown("Escape");
    if (!panel->backButton.empty()) {
      if (UIButton* b = buttonIn(g.transform(), panel->backButton)) {
        // A close button that cannot be pressed now keeps the panel open: the key still stops here.
        if (b->enabled && b->interactable && showing(b->gameObject())) b->Click();
        return;
      }
      world.log.write("UI: panel '" + g.name + "' has no button '" + panel->backButton + "' for the back key; it is hidden");
    }
    g.SetActive(false);
    return;
  }
}

}  // namespace ui

CORVANE_COMPONENT(UIPanel)

}  // namespace engine
