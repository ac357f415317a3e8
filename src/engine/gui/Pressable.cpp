/*
 * Looks for a retained widget first and falls back to the recorded GUI buttons, matched by exact
 * caption.
 */
#include "engine/gui/Pressable.h"

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/ui/UiWidgets.h"

namespace engine::gui {

std::optional<Vector2> findPressable(World& world, const std::string& name) {
  if (auto at = ui::findPressableWidget(world, name)) return at;
  if (world.input().suppressed()) return std::nullopt;  // the game's GUI lies beneath the ad
  float h = static_cast<float>(world.screen.height);
  const auto& cmds = world.gui().commands();
  // Searched backwards because later commands lie over earlier ones.
  for (auto it = cmds.rbegin(); it != cmds.rend(); ++it) {
    if (it->kind != GuiCommand::Kind::Button || it->text != name) continue;
    Vector3 c = it->matrix.MultiplyPoint3x4({it->rect.x + it->rect.width / 2, it->rect.y + it->rect.height / 2, 0});
    // Flips y to a bottom-left origin: with height 800, a centre at 650 gives 150.
    return Vector2{c.x, h - c.y};
  }
  return std::nullopt;
}

}  // namespace engine::gui
