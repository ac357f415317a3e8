#pragma once
// A terrain turned into a plain mesh at run time (engine/visual/TerrainMeshing.h): at start the
// `Source` terrain is converted and the mesh placed beside it, `Offset` from its corner, so both
// show side by side. Export (a button by that name, or the X key) writes the mesh as a .glb model
// into the data folder's exports/ folder, ready to add to the assets.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
template <class T>
class Fields;
class UIText;
}  // namespace engine

namespace extras {

class TerrainToMesh : public engine::Behaviour {
 public:
  static void Reflect(engine::Fields<TerrainToMesh>& f);

  engine::Ref<engine::GameObject> Source;  ///< the object with the terrain; unset: this object
  engine::Vector3 Offset{600, 0, 0};       ///< where the mesh goes, from the terrain's corner
  int MaxSamples = 129;                    ///< samples a side in the mesh
  std::string ExportName = "terrain";      ///< file name under exports/ (letters, digits, - and _)
  engine::Ref<engine::UIText> Label;

  void Start() override;
  void Update() override;
  /// Writes the mesh; false (with a log line) when there is none or the file cannot be written.
  bool Export();
  /// The file Export writes, or "" when the run has no data folder.
  std::string exportPath() const;

  engine::Ref<engine::GameObject> converted() const { return mesh_; }

 private:
  engine::Ref<engine::GameObject> mesh_;
  std::string status_;
};

}  // namespace extras
