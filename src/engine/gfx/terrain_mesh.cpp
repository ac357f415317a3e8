#include "engine/gfx/terrain_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/HashNoise.h"

namespace engine::window {

float HeightField::HeightAt(float worldX, float worldZ) const {
  if (samplesX < 2 || samplesZ < 2 || heights.size() != static_cast<size_t>(samplesX) * samplesZ)
    return origin.y;
  float fx = std::clamp((worldX - origin.x) / cellX, 0.0f, static_cast<float>(samplesX - 1));
  float fz = std::clamp((worldZ - origin.z) / cellZ, 0.0f, static_cast<float>(samplesZ - 1));
  int x0 = std::min(static_cast<int>(fx), samplesX - 2), z0 = std::min(static_cast<int>(fz), samplesZ - 2);
  float tx = fx - x0, tz = fz - z0;
  float h0 = At(x0, z0) + (At(x0 + 1, z0) - At(x0, z0)) * tx;
  float h1 = At(x0, z0 + 1) + (At(x0 + 1, z0 + 1) - At(x0, z0 + 1)) * tx;
  return origin.y + h0 + (h1 - h0) * tz;
}

HeightField SampleHeightField(const std::function<float(float, float)>& height, Vector3 origin, float sizeX,
                              float sizeZ, int samplesX, int samplesZ) {
  HeightField f;
  f.samplesX = std::max(samplesX, 2);
  f.samplesZ = std::max(samplesZ, 2);
  f.cellX = sizeX / static_cast<float>(f.samplesX - 1);
  f.cellZ = sizeZ / static_cast<float>(f.samplesZ - 1);
  f.origin = origin;
  f.heights.resize(static_cast<size_t>(f.samplesX) * f.samplesZ);
  for (int z = 0; z < f.samplesZ; ++z)
    for (int x = 0; x < f.samplesX; ++x)
      f.heights[static_cast<size_t>(z) * f.samplesX + x] =
          height(origin.x + x * f.cellX, origin.z + z * f.cellZ);
  return f;
}

Color TerrainColor(float t, float up) {
  struct Stop {
    float t;
    Color c;
  };
  static const Stop ramp[] = {
      {0.00f, {0.76f, 0.70f, 0.50f, 1}},  // sand
      {0.08f, {0.45f, 0.58f, 0.28f, 1}},  // meadow
      {0.35f, {0.28f, 0.45f, 0.20f, 1}},  // grass
      {0.60f, {0.20f, 0.34f, 0.17f, 1}},  // forest
      {0.78f, {0.46f, 0.43f, 0.39f, 1}},  // rock
      {0.92f, {0.93f, 0.94f, 0.96f, 1}},  // snow
      {1.00f, {0.97f, 0.97f, 0.99f, 1}},
  };
  t = std::clamp(t, 0.0f, 1.0f);
  Color c = ramp[0].c;
  for (size_t i = 0; i + 1 < std::size(ramp); ++i)
    if (t <= ramp[i + 1].t) {
      c = Color::LerpUnclamped(ramp[i].c, ramp[i + 1].c, (t - ramp[i].t) / (ramp[i + 1].t - ramp[i].t));
      break;
    }
  // Steep faces show bare rock below the snow line.
  const Color rock{0.44f, 0.41f, 0.37f, 1};
  if (t < 0.9f && up < 0.8f) c = Color::LerpUnclamped(c, rock, std::clamp((0.8f - up) / 0.25f, 0.0f, 1.0f));
  return c;
}

Color TerrainColor(float t, float up, Color low, Color high) {
  t = std::clamp(t, 0.0f, 1.0f);
  Color c = Color::LerpUnclamped(low, high, t * t * (3 - 2 * t));
  const Color rock{0.40f, 0.38f, 0.35f, 1};
  if (up < 0.8f) c = Color::LerpUnclamped(c, rock, std::clamp((0.8f - up) / 0.3f, 0.0f, 0.6f));
  return c;
}

float CoveredBelowDegrees(const HeightField& f, float lowestHeight, Vector3 eye, float clearance, float reach) {
  constexpr float kNothing = -90;
  if (f.samplesX < 2 || f.samplesZ < 2 || f.heights.size() != static_cast<size_t>(f.samplesX) * f.samplesZ)
    return kNothing;
  const float ex = eye.x - f.origin.x, ez = eye.z - f.origin.z, ey = eye.y - f.origin.y;
  const float sizeX = f.cellX * static_cast<float>(f.samplesX - 1), sizeZ = f.cellZ * static_cast<float>(f.samplesZ - 1);
  // How far a ray can run level before it may leave the field, whatever its heading.
  const float edge = std::min({ex, sizeX - ex, ez, sizeZ - ez});
  if (!(edge > 0)) return kNothing;
  // The surface over the cells that touch the square of `clearance` around the eye is no higher
  // than their corners.
  auto cells = [](float at, float cell, int samples, int& lo, int& hi) {
    lo = std::clamp(static_cast<int>(std::floor(at / cell)), 0, samples - 1);
    hi = std::clamp(static_cast<int>(std::ceil(at / cell)), 0, samples - 1);
  };
  int x0, x1, z0, z1, unused;
  cells(ex - clearance, f.cellX, f.samplesX, x0, unused);
  cells(ex + clearance, f.cellX, f.samplesX, unused, x1);
  cells(ez - clearance, f.cellZ, f.samplesZ, z0, unused);
  cells(ez + clearance, f.cellZ, f.samplesZ, unused, z1);
  float highest = -1e30f;
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) highest = std::max(highest, f.At(x, z));
  if (!(ey - clearance > highest)) return kNothing;
  const float drop = ey - lowestHeight;
  if (!(reach > drop)) return kNothing;
  // Within the field's edge and within reach along the ray itself.
  const float run = std::min(edge, std::sqrt(reach * reach - drop * drop));
  return -std::atan2(drop, run) * (180.0f / 3.14159265358979f);
}

namespace {

// The cells [x0, x1) x [z0, z1) of a field as one mesh; colours map heights lo..hi.
MeshData BuildPatch(const HeightField& f, const TerrainStyle& style, int x0, int z0, int x1, int z1, float lo, float hi) {
  const Color water{0.24f, 0.42f, 0.55f, 1};
  const int nx = f.samplesX, nz = f.samplesZ;
  const int px = x1 - x0 + 1, pz = z1 - z0 + 1;  // samples of the patch
  MeshData m;
  m.shaderFacets = true;  // one vertex per sample, plus each triangle's own last corner
  m.positions.reserve(static_cast<size_t>(px) * pz);
  auto H = [&](int x, int z) { return f.At(std::clamp(x, 0, nx - 1), std::clamp(z, 0, nz - 1)); };
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      float h = f.At(x, z);
      m.positions.push_back({f.origin.x + x * f.cellX, f.origin.y + h, f.origin.z + z * f.cellZ});
      // Central differences: the smooth normal, for colouring slopes and for renderers without facets.
      Vector3 n = Vector3{(H(x - 1, z) - H(x + 1, z)) / (2 * f.cellX), 1.0f, (H(x, z - 1) - H(x, z + 1)) / (2 * f.cellZ)}.normalized();
      m.normals.push_back(n);
      float t = (h - lo) / (hi - lo);
      Color col = h < style.waterLevel ? water
                  : style.twoColors    ? TerrainColor(t, n.y, style.lowColor, style.highColor)
                                       : TerrainColor(t, n.y);
      // A little variation keeps large flat areas from looking like plastic (keyed by the sample,
      // so neighbouring patches agree on their shared edge).
      m.colors.push_back(col.RGBMultiplied(0.95f + 0.07f * HashNoise(3, static_cast<uint32_t>(z * nx + x))));
    }
  const size_t samples = m.positions.size();
  m.indices.reserve(static_cast<size_t>(px - 1) * (pz - 1) * 6);
  m.positions.reserve(samples + static_cast<size_t>(px - 1) * (pz - 1) * 2);
  auto tri = [&](uint32_t a, uint32_t b, uint32_t c) {
    // Clockwise seen from above, the front of a terrain.
    Vector3 n = Vector3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (n.y < 0) {
      std::swap(b, c);
      n = n * -1.0f;
    }
    // The last corner is the triangle's own copy of its sample, carrying the face normal: a
    // shader can light the whole face once, from that vertex, and pass the result on flat.
    const uint32_t own = static_cast<uint32_t>(m.positions.size());
    m.positions.push_back(m.positions[c]);
    m.normals.push_back(n.normalized());
    m.colors.push_back(m.colors[c]);
    m.indices.insert(m.indices.end(), {a, b, own});
  };
  for (int z = z0; z < z1; ++z)
    for (int x = x0; x < x1; ++x) {
      uint32_t i00 = static_cast<uint32_t>((z - z0) * px + (x - x0)), i10 = i00 + 1;
      uint32_t i01 = i00 + static_cast<uint32_t>(px), i11 = i01 + 1;
      // Alternate the diagonal (by the field's cell, not the patch's) so ridges do not all run one way.
      if ((x + z) % 2 == 0) {
        tri(i00, i10, i11);
        tri(i00, i11, i01);
      } else {
        tri(i00, i10, i01);
        tri(i10, i11, i01);
      }
    }
  return m;
}

bool Valid(const HeightField& f) {
  return f.samplesX >= 2 && f.samplesZ >= 2 && f.heights.size() == static_cast<size_t>(f.samplesX) * f.samplesZ;
}

std::pair<float, float> ColourRange(const HeightField& f, const TerrainStyle& style) {
  float lo = style.lowHeight, hi = style.highHeight;
  if (lo >= hi) {
    auto [mn, mx] = std::minmax_element(f.heights.begin(), f.heights.end());
    lo = *mn;
    hi = std::max(*mx, *mn + 1e-3f);
  }
  return {lo, hi};
}

}  // namespace

MeshData BuildTerrainMesh(const HeightField& f, const TerrainStyle& style) {
  if (!Valid(f)) return {};
  auto [lo, hi] = ColourRange(f, style);
  return BuildPatch(f, style, 0, 0, f.samplesX - 1, f.samplesZ - 1, lo, hi);
}

std::vector<MeshData> BuildTerrainChunks(const HeightField& f, const TerrainStyle& style, int cellsPerChunk) {
  std::vector<MeshData> out;
  if (!Valid(f)) return out;
  auto [lo, hi] = ColourRange(f, style);
  const int n = std::max(1, cellsPerChunk);
  for (int z0 = 0; z0 < f.samplesZ - 1; z0 += n)
    for (int x0 = 0; x0 < f.samplesX - 1; x0 += n)
      out.push_back(BuildPatch(f, style, x0, z0, std::min(x0 + n, f.samplesX - 1), std::min(z0 + n, f.samplesZ - 1), lo, hi));
  return out;
}

}  // namespace engine::window
