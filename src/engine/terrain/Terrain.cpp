#include "engine/terrain/Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace engine {

namespace {

/// Lattice value in [0, 1] for one integer point of one octave; a pure function of its inputs, so
/// a seed always gives the same ground on every machine and run.
double latticeValue(uint64_t seed, int64_t x, int64_t z, int octave) {
  uint64_t h = seed * 0x9e3779b97f4a7c15ULL;
  h ^= static_cast<uint64_t>(x) * 0xbf58476d1ce4e5b9ULL;
  h ^= static_cast<uint64_t>(z) * 0x94d049bb133111ebULL;
  h ^= static_cast<uint64_t>(octave) * 0xd6e8feb86659fd93ULL;
  h ^= h >> 31;
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 29;
  h *= 0x94d049bb133111ebULL;
  h ^= h >> 32;
  return static_cast<double>(h >> 11) / static_cast<double>(1ULL << 53);
}

double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

/// Smoothly interpolated value noise at (u, v) on a lattice of `cells` cells per side.
double valueNoise(uint64_t seed, double u, double v, int cells, int octave) {
  double x = u * cells, z = v * cells;
  double fx = std::floor(x), fz = std::floor(z);
  auto ix = static_cast<int64_t>(fx), iz = static_cast<int64_t>(fz);
  double tx = smooth(x - fx), tz = smooth(z - fz);
  double a = latticeValue(seed, ix, iz, octave), b = latticeValue(seed, ix + 1, iz, octave);
  double c = latticeValue(seed, ix, iz + 1, octave), d = latticeValue(seed, ix + 1, iz + 1, octave);
  double ab = a + (b - a) * tx, cd = c + (d - c) * tx;
  return ab + (cd - ab) * tz;
}

}  // namespace

float Terrain::sample(int i, int j) const {
  if (resolution < 1) return 0.0f;
  i = std::clamp(i, 0, resolution - 1);
  j = std::clamp(j, 0, resolution - 1);
  size_t idx = static_cast<size_t>(j) * static_cast<size_t>(resolution) + static_cast<size_t>(i);
  // A listed grid of the wrong length reads as flat where it has no sample.
  return idx < heights.size() ? heights[idx] : 0.0f;
}

void Terrain::ensureHeights() {
  if (!heights.empty() || !validResolution()) return;
  const int n = resolution;
  const double rough = std::clamp(static_cast<double>(roughness), 0.0, 1.0);
  heights.assign(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0f);
  if (rough <= 0.0) return;

  // Fractal value noise: rougher ground keeps more of its fine octaves and stands taller.
  const double persistence = 0.3 + 0.4 * rough;
  constexpr int octaves = 6;
  // Each octave's weight is worked out once, not at every sample: the grid has tens of
  // thousands of them and this runs while the scene loads.
  double amp[octaves];
  double ampSum = 0;
  for (int o = 0; o < octaves; ++o) ampSum += amp[o] = std::pow(persistence, o);
  const auto s = static_cast<uint64_t>(static_cast<int64_t>(seed));
  const double cx = size.x * 0.5, cz = size.z * 0.5;
  const double cell = std::max(size.x, size.z) / (n - 1);
  const double r0 = std::max(0.0, static_cast<double>(flatRadius));
  const double ramp = std::max(r0 * 0.5, 2.0 * cell);  // slope from the flat disc up to the hills

  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      double u = static_cast<double>(i) / (n - 1), v = static_cast<double>(j) / (n - 1);
      double h = 0;
      for (int o = 0; o < octaves; ++o) h += amp[o] * valueNoise(s, u, v, 4 << o, o);
      h = rough * h / ampSum;
      if (r0 > 0) {
        double dx = u * size.x - cx, dz = v * size.z - cz;
        double d = std::sqrt(dx * dx + dz * dz);
        double t = std::clamp((d - r0) / ramp, 0.0, 1.0);
        h *= d <= r0 ? 0.0 : smooth(t);
      }
      heights[static_cast<size_t>(j) * n + i] = static_cast<float>(std::clamp(h, 0.0, 1.0));
    }
  }
}

float Terrain::SampleHeight(Vector3 worldPosition) const {
  if (resolution < 2 || size.x <= 0 || size.z <= 0) return 0.0f;
  Vector3 origin = transform().position();
  const int cells = resolution - 1;
  float gx = std::clamp((worldPosition.x - origin.x) / size.x * cells, 0.0f, static_cast<float>(cells));
  float gz = std::clamp((worldPosition.z - origin.z) / size.z * cells, 0.0f, static_cast<float>(cells));
  int i = std::min(static_cast<int>(gx), cells - 1);
  int j = std::min(static_cast<int>(gz), cells - 1);
  float fx = gx - i, fz = gz - j;
  // The same two triangles per cell as the heightfield collider: split along (i+1, j)-(i, j+1).
  float h;
  if (fx + fz <= 1.0f) {
    float h00 = sample(i, j), h10 = sample(i + 1, j), h01 = sample(i, j + 1);
    h = h00 + fx * (h10 - h00) + fz * (h01 - h00);
  } else {
    float h11 = sample(i + 1, j + 1), h10 = sample(i + 1, j), h01 = sample(i, j + 1);
    h = h11 + (1.0f - fx) * (h01 - h11) + (1.0f - fz) * (h10 - h11);
  }
  return h * size.y;
}

// Scene-data fields and name, beside the class's own code so that they are linked in with it.
void Terrain::Reflect(Fields<Terrain>& f) {
  f.Field("size", &Terrain::size);
  f.Field("resolution", &Terrain::resolution);
  f.Field("heights", &Terrain::heights);
  f.Field("seed", &Terrain::seed);
  f.Field("roughness", &Terrain::roughness);
  f.Field("flatRadius", &Terrain::flatRadius);
  f.Field("lowColor", &Terrain::lowColor);
  f.Field("highColor", &Terrain::highColor);
}

CORVANE_COMPONENT(Terrain)

}  // namespace engine
