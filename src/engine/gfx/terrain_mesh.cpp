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

// The cells [x0, x1) x [z0, z1) of a field as one mesh; colours map heights lo..hi. With a stride
// above 1 the inside takes every stride-th sample, while the patch's edges keep every sample, so a
// patch meets its neighbours without cracks whatever stride each of them is drawn at.
MeshData BuildPatch(const HeightField& f, const TerrainStyle& style, int x0, int z0, int x1, int z1, float lo, float hi,
                    int stride = 1) {
  const Color water{0.24f, 0.42f, 0.55f, 1};
  const int nx = f.samplesX, nz = f.samplesZ;
  const int px = x1 - x0 + 1, pz = z1 - z0 + 1;  // samples of the patch
  if (stride < 1 || (x1 - x0) % stride != 0 || (z1 - z0) % stride != 0 || 2 * stride > std::min(x1 - x0, z1 - z0))
    stride = 1;
  MeshData m;
  m.shaderFacets = true;  // one vertex per sample, plus each triangle's own last corner
  auto H = [&](int x, int z) { return f.At(std::clamp(x, 0, nx - 1), std::clamp(z, 0, nz - 1)); };
  // The patch's samples that the triangles use, numbered as they are first met.
  std::vector<uint32_t> slot(static_cast<size_t>(px) * pz, UINT32_MAX);
  auto used = [&](int x, int z) {
    return ((x - x0) % stride == 0 && (z - z0) % stride == 0) || x == x0 || x == x1 || z == z0 || z == z1;
  };
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      if (!used(x, z)) continue;
      slot[static_cast<size_t>(z - z0) * px + (x - x0)] = static_cast<uint32_t>(m.positions.size());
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
      // so neighbouring patches, and a patch at every stride, agree on it).
      m.colors.push_back(col.RGBMultiplied(0.95f + 0.07f * HashNoise(3, static_cast<uint32_t>(z * nx + x))));
    }
  auto at = [&](int x, int z) { return slot[static_cast<size_t>(z - z0) * px + (x - x0)]; };
  const size_t cells = static_cast<size_t>(px - 1) * (pz - 1) / (static_cast<size_t>(stride) * stride);
  m.indices.reserve(cells * 6);
  m.positions.reserve(m.positions.size() + cells * 2);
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
  std::vector<uint32_t> ring;
  for (int z = z0; z < z1; z += stride)
    for (int x = x0; x < x1; x += stride) {
      const int xb = x + stride, zb = z + stride;
      // Which of the cell's sides lie on the patch's edge, and so carry every sample.
      const bool south = z == z0 && stride > 1, east = xb == x1 && stride > 1, north = zb == z1 && stride > 1,
                 west = x == x0 && stride > 1;
      if (!south && !east && !north && !west) {
        const uint32_t i00 = at(x, z), i10 = at(xb, z), i01 = at(x, zb), i11 = at(xb, zb);
        // Alternate the diagonal (by the field's cell, not the patch's) so ridges do not all run one way.
        if ((x / stride + z / stride) % 2 == 0) {
          tri(i00, i10, i11);
          tri(i00, i11, i01);
        } else {
          tri(i00, i10, i01);
          tri(i10, i11, i01);
        }
        continue;
      }
      // The cell's outline, corner (x, z) first, round by south, east, north and west, with the
      // edge samples on the sides that have them; then a fan from a corner whose two sides have
      // none (a patch at least two cells of the stride across has one), so no triangle is flat.
      ring.clear();
      for (int i = 0; i < stride; i += south ? 1 : stride) ring.push_back(at(x + i, z));
      for (int i = 0; i < stride; i += east ? 1 : stride) ring.push_back(at(xb, z + i));
      for (int i = 0; i < stride; i += north ? 1 : stride) ring.push_back(at(xb - i, zb));
      for (int i = 0; i < stride; i += west ? 1 : stride) ring.push_back(at(x, zb - i));
      // Corners in the ring: (x, z) at 0, then (xb, z), (xb, zb), (x, zb) after each side.
      const size_t c1 = south ? stride : 1, c2 = c1 + (east ? stride : 1), c3 = c2 + (north ? stride : 1);
      const size_t corners[4] = {0, c1, c2, c3};
      const bool clear[4] = {!west && !south, !south && !east, !east && !north, !north && !west};
      int apex = 0;
      while (apex < 3 && !clear[apex]) ++apex;
      const size_t n = ring.size(), from = corners[apex];
      for (size_t i = 1; i + 1 < n; ++i) tri(ring[from], ring[(from + i) % n], ring[(from + i + 1) % n]);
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

float StrideError(const HeightField& f, int x0, int z0, int x1, int z1, int stride) {
  if (!Valid(f) || stride <= 1) return 0;
  x1 = std::min(x1, f.samplesX - 1);
  z1 = std::min(z1, f.samplesZ - 1);
  float worst = 0;
  for (int z = z0; z < z1; z += stride)
    for (int x = x0; x < x1; x += stride) {
      const int xb = std::min(x + stride, x1), zb = std::min(z + stride, z1);
      for (int j = z; j <= zb; ++j)
        for (int i = x; i <= xb; ++i) {
          const float tx = static_cast<float>(i - x) / static_cast<float>(std::max(xb - x, 1));
          const float tz = static_cast<float>(j - z) / static_cast<float>(std::max(zb - z, 1));
          const float a = f.At(x, z) + (f.At(xb, z) - f.At(x, z)) * tx;
          const float b = f.At(x, zb) + (f.At(xb, zb) - f.At(x, zb)) * tx;
          worst = std::max(worst, std::abs(f.At(i, j) - (a + (b - a) * tz)));
        }
    }
  return worst;
}

int TerrainStride(const TerrainLodInput& in) {
  const float dx = std::max({0.0f, in.boxMin.x - in.eye.x, in.eye.x - in.boxMax.x});
  const float dz = std::max({0.0f, in.boxMin.z - in.eye.z, in.eye.z - in.boxMax.z});
  const float dy = std::max({0.0f, in.boxMin.y - in.eye.y, in.eye.y - in.boxMax.y});
  const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  // Over the chunk, or too close to tell: every sample.
  if (!(d > 0) || dx + dz <= 0 || !(in.focalPixels > 0)) return 1;
  int best = 1;
  for (int level = 1; level < static_cast<int>(in.errors.size()); ++level) {
    const float stride = static_cast<float>(1 << level);
    const bool narrow = stride * in.cellSize * in.focalPixels / d <= in.maxCellPixels;
    const bool flat = in.errors[level] * in.focalPixels / d <= in.maxErrorPixels;
    if (!narrow || !flat) break;
    best = 1 << level;
  }
  return best;
}

MeshData BuildTerrainMesh(const HeightField& f, const TerrainStyle& style) {
  if (!Valid(f)) return {};
  auto [lo, hi] = ColourRange(f, style);
  return BuildPatch(f, style, 0, 0, f.samplesX - 1, f.samplesZ - 1, lo, hi);
}

std::vector<MeshData> BuildTerrainChunks(const HeightField& f, const TerrainStyle& style, int cellsPerChunk,
                                         int stride) {
  std::vector<MeshData> out;
  if (!Valid(f)) return out;
  auto [lo, hi] = ColourRange(f, style);
  const int n = std::max(1, cellsPerChunk);
  for (int z0 = 0; z0 < f.samplesZ - 1; z0 += n)
    for (int x0 = 0; x0 < f.samplesX - 1; x0 += n) {
      const int x1 = std::min(x0 + n, f.samplesX - 1), z1 = std::min(z0 + n, f.samplesZ - 1);
      out.push_back(BuildPatch(f, style, x0, z0, x1, z1, lo, hi, stride));
    }
  return out;
}

MeshData BuildTerrainChunk(const HeightField& f, const TerrainStyle& style, int cellsPerChunk, int x0, int z0,
                           int stride) {
  const int n = std::max(1, cellsPerChunk);
  if (!Valid(f) || x0 < 0 || z0 < 0 || x0 >= f.samplesX - 1 || z0 >= f.samplesZ - 1) return {};
  auto [lo, hi] = ColourRange(f, style);
  return BuildPatch(f, style, x0, z0, std::min(x0 + n, f.samplesX - 1), std::min(z0 + n, f.samplesZ - 1), lo, hi, stride);
}

}  // namespace engine::window
