/*
 * Whether the scenery counts as combined is read from the batch itself: it is while the batch
 * holds at least one mesh. Start, the key and the reflected method go through ToggleCombine, which
 * splits or combines and then rewrites the label. A report extension reads the same batches and
 * adds a draw count for the whole scene.
 */
#include "extras/StaticBatching.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/ReportExtensions.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiWidgets.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/StaticMesh.h"

namespace extras {

void StaticBatching::Reflect(engine::Fields<StaticBatching>& f) {
  f.Field("Combine", &StaticBatching::Combine);
  f.Field("Root", &StaticBatching::Root);
  f.Field("Label", &StaticBatching::Label);
  f.Field("ToggleKey", &StaticBatching::ToggleKey);
  f.Method("ToggleCombine", &StaticBatching::ToggleCombine);
}

void StaticBatching::Start() {
  // ToggleCombine flips the state, so the test keeps this from splitting a batch that is already
  // combined.
  if (Combine && !combined()) ToggleCombine();
  WriteLabel();
}

void StaticBatching::Update() {
  if (ToggleKey && engine::Input::GetKeyDown("C")) ToggleCombine();
}

// Only drops the batch record; the scene's renderers are not split back here.
void StaticBatching::OnDestroy() { batch_ = {}; }

void StaticBatching::ToggleCombine() {
  engine::World& world = engine::World::require();
  if (combined()) {
    engine::SplitCombinedMeshes(world, batch_);
  } else {
    // If nothing could be combined the batch has no meshes, combined() stays false, and the next
    // toggle tries to combine again.
    batch_ = engine::CombineStaticMeshes(world, Root ? *Root : gameObject());
    sources_ = static_cast<int>(batch_.sources.size());
  }
  WriteLabel();
}

void StaticBatching::WriteLabel() {
  if (!Label) return;
  // The batch's numbers are used only while combined, for example "300 props combined into 3
  // meshes (3 materials)".
  Label->text = combined() ? std::to_string(sources_) + " props combined into " + std::to_string(batch_.meshes.size()) +
                                 " meshes (" + std::to_string(batch_.materials) + " materials)"
                           : std::string("Not combined: every prop draws alone");
  if (ToggleKey) Label->text += "   [C] toggle";
}

int StaticBatching::MeshDraws(engine::World& world) {
  int n = 0;
  for (engine::GameObject* g : world.objects()) {
    if (!g->activeInHierarchy() || g->destroyPending()) continue;
    for (engine::MeshRenderer* r : g->GetComponents<engine::MeshRenderer>()) n += r->enabled ? 1 : 0;
    // A static mesh component without mesh data draws nothing and is not counted.
    for (engine::StaticMesh* s : g->GetComponents<engine::StaticMesh>()) n += s->enabled && s->mesh ? 1 : 0;
  }
  return n;
}

namespace {
// Initialising this constant registers the extension, so no other code has to call it.
const bool kReport = engine::AddReportExtension([](engine::World& world, nlohmann::json& r) {
  nlohmann::json batches = nlohmann::json::array();
  for (StaticBatching* b : world.FindObjectsOfType<StaticBatching>()) {
    batches.push_back({{"root", b->Root ? b->Root->name : b->gameObject().name},
                       {"combined", b->combined()},
                       {"renderers_combined", b->batch().sources.size()},
                       {"meshes", b->batch().meshes.size()},
                       {"materials", b->batch().materials},
                       {"vertices", b->batch().vertices}});
  }
  // Scenes without this component get no block at all, rather than an empty one.
  if (batches.empty()) return;
  r["static_batching"] = {{"batches", batches}, {"mesh_draws_per_frame", StaticBatching::MeshDraws(world)}};
});
}  // namespace

CORVANE_COMPONENT(StaticBatching)

}  // namespace extras
