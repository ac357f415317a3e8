/*
 * Bounds-checked access to a line's points: writes outside the list are dropped, reads outside it
 * give a default Vector3.
 */
#include "engine/visual/LineRenderer.h"

namespace engine {

void LineRenderer::SetPosition(int i, Vector3 p) {
  if (i >= 0 && static_cast<size_t>(i) < positions.size()) positions[static_cast<size_t>(i)] = p;
}
Vector3 LineRenderer::GetPosition(int i) const {
  return i >= 0 && static_cast<size_t>(i) < positions.size() ? positions[static_cast<size_t>(i)] : Vector3{};
}

}  // namespace engine
