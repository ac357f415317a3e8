#pragma once
// Static batching: the mesh renderers of a tree of scenery that never moves, merged by material
// (tint and glow) into a few static meshes, so the renderer draws a few large meshes instead of
// hundreds of small ones. The sources keep their objects (colliders, behaviours) and only stop
// drawing; splitting brings them back.
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class MeshRenderer;
class World;

struct CombinedMeshes {
  std::vector<Ref<GameObject>> meshes;          ///< the new objects, children of the root
  std::vector<Ref<MeshRenderer>> sources;       ///< the renderers they replace, switched off
  int materials = 0;                            ///< distinct tint and glow pairs
  size_t vertices = 0, triangles = 0;
};

/// Merges the enabled renderers of `root` and its active descendants whose model is known. A
/// merged mesh holds at most `maxVertices` vertices (a group beyond it is cut into several).
/// Renderers of a mesh the asset folder lacks are left as they are.
CombinedMeshes CombineStaticMeshes(World& world, GameObject& root, size_t maxVertices = 65536);
/// Undoes a combination: the sources draw again and the merged objects are destroyed.
void SplitCombinedMeshes(World& world, CombinedMeshes& c);

}  // namespace engine
