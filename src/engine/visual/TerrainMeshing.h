#pragma once
// A terrain as a plain model: its height grid as triangles in the terrain's own frame (the grid's
// corner at the origin), coloured from its low to its high colour, with smooth normals. A model
// made this way draws, combines and writes to a .glb like any other.
#include "engine/assets/ModelFile.h"

namespace engine {

class Terrain;

/// At most `maxSamples` samples a side (every n-th sample of a larger grid, the far edges kept).
assets::MeshArrays TerrainToMesh(const Terrain& terrain, int maxSamples = 129);

}  // namespace engine
