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

}  // namespace engine::window
