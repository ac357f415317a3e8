// Expands ribbons and particles of a draw list into camera-facing triangles on the CPU. The GPU then
// draws them with one unlit shader; keeping this step on the CPU makes it testable without GL and
// keeps the shader within what GLSL ES 3.00 phones run.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/gfx/draw_list.h"

namespace engine::window {

struct FxVertex {
  Vector3 position;
  Color color;
  float u, v;   // u along / across for ribbons, the quad corner (-1..1) for particles
  float shape;  // 0 hard ribbon, 1 soft ribbon, 2 soft disc particle
};

struct FxGeometry {
  std::vector<FxVertex> vertices;
  std::vector<uint32_t> indices;
  void Clear() {
    vertices.clear();
    indices.clear();
  }
};

// A strip of two vertices per point, each pair `width` apart, facing `cameraPos`. Ribbons with
// fewer than two points add nothing.
void AppendRibbon(const Ribbon& r, Vector3 cameraPos, FxGeometry& out);

// One quad per particle in the plane spanned by the camera's right and up axes.
void AppendParticles(const ParticleBatch& b, Vector3 cameraRight, Vector3 cameraUp, FxGeometry& out);

// Sorts particles far to near from the camera, which alpha-blended smoke needs.
void SortFarToNear(std::vector<Particle>& particles, Vector3 cameraPos);

}  // namespace engine::window
