#pragma once
// Static batching of scenery: at load, the mesh renderers under `Root` (this object when unset)
// that share a material are combined into a few static meshes (engine/visual/MeshCombine.h).
// ToggleCombine (a button by that name, or the C key) splits them again and back, to compare.
// The run report's `static_batching` block gives the counts and the mesh draws a frame.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/visual/MeshCombine.h"

namespace engine {
template <class T>
class Fields;
class UIText;
class World;
}  // namespace engine

namespace extras {

class StaticBatching : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<StaticBatching>& f);

  bool Combine = true;                        ///< combine at load
  engine::Ref<engine::GameObject> Root;       ///< the scenery's root; unset: this object
  engine::Ref<engine::UIText> Label;          ///< shows what is combined; unset: nothing written
  bool ToggleKey = true;                      ///< C toggles (a demonstration scene; off in levels)

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ToggleCombine();
  bool combined() const { return !batch_.meshes.empty(); }
  const engine::CombinedMeshes& batch() const { return batch_; }

  /// Mesh draws a frame in the running scene before the view cuts any: enabled mesh renderers
  /// and static meshes of active objects (what the renderer is handed).
  static int MeshDraws(engine::World& world);

 private:
  void WriteLabel();
  engine::CombinedMeshes batch_;
  int sources_ = 0;  ///< renderers the last combination took
};

}  // namespace extras
