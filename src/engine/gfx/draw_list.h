// What the renderer draws in one frame, as plain data: a camera, the sun, point lights, fog, the
// sky, mesh instances, line and trail ribbons and particle billboards. The bridge fills it from the
// engine's scene; tests and benchmarks fill it by hand. Nothing here refers to scene objects.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine::window {

using MeshId = uint32_t;  // from Renderer::Upload / Renderer::LibraryMesh; 0 draws nothing

struct DrawCamera {
  Matrix4x4 view;                    // world to view (left-handed, looking along +Z)
  Matrix4x4 projection;              // view to GL clip space
  Vector3 position{};                // world position (fog and ribbons face it)
  float viewport[4] = {0, 0, 1, 1};  // normalised x, y (from the bottom-left), width, height
  bool clearWithSky = true;          // false: clear to clearColor instead of drawing the sky
  Color clearColor{0.2f, 0.3f, 0.45f, 1};
};

struct SunLight {
  Vector3 direction{0.3f, -0.8f, 0.5f};  // the way the light travels
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1.0f;
  Color ambientSky{0.42f, 0.48f, 0.58f, 1};     // light from above
  Color ambientGround{0.25f, 0.23f, 0.20f, 1};  // bounce from below
};

struct PointLight {
  Vector3 position{};
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;  // no light beyond it
};

struct Fog {
  enum class Mode { Off, Linear, ExponentialSquared };
  Mode mode = Mode::Linear;
  Color color{0.68f, 0.76f, 0.86f, 1};
  float start = 300;     // Linear: begins here (m)
  float end = 2500;      // Linear: full fog here (m)
  float density = 0.0006f;  // ExponentialSquared
};

struct Sky {
  Color top{0.22f, 0.42f, 0.75f, 1};
  Color horizon{0.68f, 0.76f, 0.86f, 1};
  Color ground{0.35f, 0.36f, 0.34f, 1};  // below the horizon line
  bool sunDisc = true;
  float stars = 0;  // brightness of a star field over the sky (space); 0 draws none
  // Elevation in degrees at and below which the opaque meshes (a terrain under the camera) are
  // known to cover every pixel, so the sky is not drawn there; -90 when nothing is known.
  float coveredBelow = -90;
};

struct MeshInstance {
  MeshId mesh = 0;
  Matrix4x4 model;
  Color tint{1, 1, 1, 1};  // multiplies the vertex colours; alpha below 1 draws blended
  float emissive = 0;      // 0 lit by sun and lights, 1 full colour regardless (tracers, flashes)
};

enum class Blend { Alpha, Additive };

// A camera-facing strip through points: line renderers (two or more points) and trails.
struct RibbonPoint {
  Vector3 position{};
  float width = 1;
  Color color{1, 1, 1, 1};
};
struct Ribbon {
  std::vector<RibbonPoint> points;
  Blend blend = Blend::Alpha;
  bool softEdges = true;  // fade across the width (smoke, beams); false for hard painted lines
};

struct Particle {
  Vector3 position{};
  float size = 1;      // full width of the billboard
  float rotation = 0;  // radians about the view axis
  Color color{1, 1, 1, 1};
};
struct ParticleBatch {
  std::vector<Particle> particles;
  Blend blend = Blend::Additive;
};

struct DrawList {
  DrawCamera camera;
  SunLight sun;
  std::vector<PointLight> lights;  // the renderer uses the first 8 (by the bridge's choice of order)
  Fog fog;
  Sky sky;
  std::vector<MeshInstance> meshes;
  std::vector<Ribbon> lines;
  std::vector<Ribbon> trails;
  std::vector<ParticleBatch> particles;

  // Empties the per-frame lists, keeping their storage.
  void ClearItems() {
    lights.clear();
    meshes.clear();
    lines.clear();
    trails.clear();
    particles.clear();
  }
};

}  // namespace engine::window
