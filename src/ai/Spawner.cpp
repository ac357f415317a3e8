/*
 * Disables only the mesh renderer, if there is one; the object itself stays active.
 */
#include "ai/Spawner.h"

#include "engine/visual/MeshRenderer.h"

namespace CorvaneKit {

void Spawner::Reflect(engine::Fields<Spawner>& f) { f.Field("radian", &Spawner::radian); }

void Spawner::Start() {
  if (auto* r = GetComponent<engine::MeshRenderer>()) r->setEnabled(false);
}

CORVANE_COMPONENT(Spawner)

}  // namespace CorvaneKit
