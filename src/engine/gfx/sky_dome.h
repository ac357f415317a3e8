// The sky's geometry: a sphere of directions around the camera, in rings of equal elevation that
// crowd together at the horizon, where the sky's gradient bends sharply, so that a colour worked
// out per vertex and interpolated matches one worked out per pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine::window {

struct SkyDome {
  std::vector<Vector3> directions;   // unit vectors, ring by ring from straight down to straight up
  std::vector<uint16_t> indices;  // triangles, seen from the centre
};

SkyDome BuildSkyDome();
// The first index of the dome's triangles that reach above the given elevation (degrees): the
// rings below it can be left out.
size_t SkyDomeFirstIndexAbove(float elevationDegrees);
// The triangles of `indices`, from index `first` on, that can show in a view: all but those whose
// three corners lie outside one and the same plane of it. `outside[v]` has bit i set when direction
// v is outside the view's plane i. The kept triangles go to `out`, which is emptied first.
void SkyDomeTrianglesInView(const std::vector<uint16_t>& indices, size_t first, const std::vector<uint8_t>& outside,
                            std::vector<uint16_t>& out);

}  // namespace engine::window
