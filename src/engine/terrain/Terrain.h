#pragma once
// Heightfield terrain: a grid of heights over a rectangle whose corner is the object's position.
// Heights come from scene data, either listed or generated from a seed.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

template <class T>
class Fields;

/// Unlike other components, a terrain ignores its object's rotation and scale: the grid is axis
/// aligned, its corner at the object's position.
class Terrain : public Component {
 public:
  Vector3 size{1000, 100, 1000};  ///< x and z extent, y = height of a sample of 1
  int resolution = 65;            ///< samples per side
  std::vector<float> heights;     ///< resolution² samples in [0, 1], row by row along +Z; empty = generated
  int seed = 1;                   ///< for generated heights
  float roughness = 0.5f;         ///< generated heights: 0 flat … 1 rugged
  float flatRadius = 0;           ///< generated heights: flat (height 0) disc around the centre
  Color lowColor{0.25f, 0.45f, 0.2f, 1};
  Color highColor{0.55f, 0.5f, 0.45f, 1};

  /// Height in world units above the object's y at a world position (clamped to the grid).
  float SampleHeight(Vector3 worldPosition) const;
  /// Sample at grid cell (i along x, j along z) in [0, 1].
  float sample(int i, int j) const;
  /// Fills `heights` when it is empty (called when the component enters the scene).
  void ensureHeights();

  /// Grids outside this range of samples per side are not generated and give no heightfield.
  static constexpr int kMinResolution = 2;
  static constexpr int kMaxResolution = 4097;
  bool validResolution() const { return resolution >= kMinResolution && resolution <= kMaxResolution; }

  void onEngineEnable() override { ensureHeights(); }
  static void Reflect(Fields<Terrain>& f);
};

}  // namespace engine
