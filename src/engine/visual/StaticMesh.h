#pragma once
// A mesh made at run time (renderers combined at load, a terrain turned into a model), drawn like a
// mesh renderer's model in its object's frame. The mesh is shared and never changes once set: the
// renderer uploads it the first time it sees it.
#include <memory>
#include <string>

#include "engine/assets/ModelFile.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

template <class T>
class Fields;

class StaticMesh : public Component {
 public:
  static void Reflect(Fields<StaticMesh>& f);
  bool enabled = true;
  Color color = Color::white();  ///< tint over the vertex colours, as a mesh renderer's
  bool glow = false;             ///< drawn at full colour regardless of light (tracers)
  std::shared_ptr<const assets::MeshArrays> mesh;  ///< set by code; copies of the component share it
  std::string source;            ///< what it was made from, for reports and error lines
  void setEnabled(bool e) { enabled = e; }
  bool isEnabledFlag() const override { return enabled; }
};

}  // namespace engine
