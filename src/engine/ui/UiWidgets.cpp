#include "engine/ui/UiWidgets.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

Rect UIWidget::screenRect(int w, int h) const {
  float sx = static_cast<float>(w) / 1920.0f, sy = static_cast<float>(h) / 1080.0f;
  return {rect.x * sx, rect.y * sy, rect.width * sx, rect.height * sy};
}

void UISlider::setValue(float v) { value = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue)); }

void UIButton::Click() {
  ++clicks_;
  World& w = gameObject().world();
  GameObject* t = target.get();
  if (!t) {
    w.log.write("UI: button '" + gameObject().name + "' has no target for '" + method + "'");
    return;
  }
  if (hasIntArgument)
    t->SendMessage(method, intArgument, SendMessageOptions::RequireReceiver);
  else
    t->SendMessage(method, SendMessageOptions::RequireReceiver);
}

namespace ui {

namespace {
std::vector<UIButton*> liveButtons(World& world) {
  std::vector<UIButton*> out;
  for (GameObject* g : world.objects())
    if (g->activeInHierarchy() && !g->destroyPending())
      for (UIButton* b : g->GetComponents<UIButton>())
        if (b->enabled && b->interactable) out.push_back(b);
  return out;
}
}  // namespace

void dispatchClicks(World& world) {
  const auto& clicks = world.input().clicks();
  if (clicks.empty()) return;
  std::vector<UIButton*> buttons = liveButtons(world);
  for (Vector2 p : clicks) {
    Vector2 topLeft{p.x, static_cast<float>(world.screen.height) - p.y};
    // Later buttons draw on top, so they take the click.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
      if ((*it)->screenRect(world.screen.width, world.screen.height).Contains(topLeft)) {
        (*it)->Click();
        break;
      }
    }
  }
}

bool clickButton(World& world, const std::string& objectName) {
  for (UIButton* b : liveButtons(world))
    if (b->gameObject().name == objectName) {
      b->Click();
      return true;
    }
  return false;
}

}  // namespace ui
}  // namespace engine
