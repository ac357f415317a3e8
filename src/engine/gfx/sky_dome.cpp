#include "engine/gfx/sky_dome.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine::window {

namespace {

// Elevations of the rings, in degrees. A ring lies in a plane of constant height, so the screen's
// horizon line falls exactly on the ring at 0.
constexpr float kRingDegrees[] = {-90, -60, -40, -28, -20, -14, -10, -7, -5, -3.5f, -2.3f, -1.4f, -0.8f,
                                  -0.4f, -0.15f, 0, 0.15f, 0.3f, 0.6f, 1.2f, 2.3f, 3.5f, 5, 7, 9.5f, 12.5f,
                                  16, 20, 25, 30, 36, 42, 49, 56, 64, 72, 81, 90};
constexpr int kSegments = 72;  // around the horizon: 5 degrees each, enough for the sun's glow
constexpr int kRings = static_cast<int>(std::size(kRingDegrees));
static_assert(kRings * kSegments <= 65536);

}  // namespace

SkyDome BuildSkyDome() {
  SkyDome d;
  constexpr float kRad = 3.14159265358979f / 180.0f;
  d.directions.reserve(static_cast<size_t>(kRings) * kSegments);
  for (float elevation : kRingDegrees) {
    const float y = std::sin(elevation * kRad), r = std::cos(elevation * kRad);
    for (int s = 0; s < kSegments; ++s) {
      const float a = static_cast<float>(s) * 360.0f / kSegments * kRad;
      d.directions.push_back({r * std::cos(a), y, r * std::sin(a)});
    }
  }
  d.indices.reserve(static_cast<size_t>(kRings - 1) * kSegments * 6);
  for (int ring = 0; ring + 1 < kRings; ++ring)
    for (int s = 0; s < kSegments; ++s) {
      const auto at = [&](int dr, int ds) { return static_cast<uint16_t>((ring + dr) * kSegments + (s + ds) % kSegments); };
      for (uint16_t i : {at(0, 0), at(1, 0), at(1, 1), at(0, 0), at(1, 1), at(0, 1)}) d.indices.push_back(i);
    }
  return d;
}

size_t SkyDomeFirstIndexAbove(float elevationDegrees) {
  // Band b lies between rings b and b + 1; its points are no higher than ring b + 1 below the
  // horizon (a flat face dips under the sphere between its corners).
  int band = 0;
  while (band + 1 < kRings && kRingDegrees[band + 1] <= std::min(elevationDegrees, 0.0f)) ++band;
  return static_cast<size_t>(band) * kSegments * 6;
}

void SkyDomeTrianglesInView(const std::vector<uint16_t>& indices, size_t first, const std::vector<uint8_t>& outside,
                            std::vector<uint16_t>& out) {
  out.clear();
  for (size_t i = first - first % 3; i + 2 < indices.size(); i += 3) {
    const uint16_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= outside.size() || b >= outside.size() || c >= outside.size()) continue;
    if (outside[a] & outside[b] & outside[c]) continue;
    out.insert(out.end(), {a, b, c});
  }
}

}  // namespace engine::window
