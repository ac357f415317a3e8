// Terrain heightfields turned into faceted meshes coloured by height: sand at the bottom, grass,
// dark forest, rock on steep faces and high up, snow on the peaks (or a scene's own two colours).
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "engine/gfx/mesh_data.h"

namespace engine::window {

struct HeightField {
  int samplesX = 0;       // samples along X (columns)
  int samplesZ = 0;       // samples along Z (rows)
  float cellX = 1;        // metres between samples along X
  float cellZ = 1;        // metres between samples along Z
  Vector3 origin{};          // world position of sample (0, 0); heights add to origin.y
  std::vector<float> heights;  // row-major: heights[z * samplesX + x]

  float At(int x, int z) const { return heights[static_cast<size_t>(z) * samplesX + x]; }
  // Bilinear height at a world (x, z), clamped to the field's edges.
  float HeightAt(float worldX, float worldZ) const;
};

// Samples `height(x, z)` (world metres) on a grid covering [origin.x, origin.x + sizeX] × [origin.z,
// origin.z + sizeZ] with samplesX × samplesZ points (each at least 2).
HeightField SampleHeightField(const std::function<float(float, float)>& height, Vector3 origin, float sizeX,
                              float sizeZ, int samplesX, int samplesZ);

struct TerrainStyle {
  // Heights mapped to the bottom and top of the colour ramp. When low >= high, the field's own
  // lowest and highest samples are used.
  float lowHeight = 0;
  float highHeight = 0;
  float waterLevel = -1e9f;  // samples below it (relative to origin.y) are drawn as shallow water
  // Scene terrains name their own two colours: a low-to-high blend replaces the built-in ramp.
  bool twoColors = false;
  Color lowColor{0.25f, 0.45f, 0.2f, 1};
  Color highColor{0.55f, 0.5f, 0.45f, 1};
};

// One vertex per sample and a quad pair per cell, faceted (MeshData::shaderFacets: the samples come
// first, then each triangle's own last corner);
// an invalid field (fewer than 2 x 2 samples, wrong sample count) gives an empty mesh.
MeshData BuildTerrainMesh(const HeightField& field, const TerrainStyle& style = {});
// The same surface cut into square chunks of `cellsPerChunk` cells, so the renderer can skip the
// chunks outside the view (software GL pays for every triangle it sets up, seen or not).
// With `stride` above 1 a chunk keeps every stride-th sample inside and every sample on its edges
// (so chunks of any stride meet without cracks): a coarser chunk for far away, where cells shrink
// to a few pixels. A chunk narrower than two strides keeps every sample.
std::vector<MeshData> BuildTerrainChunks(const HeightField& field, const TerrainStyle& style = {}, int cellsPerChunk = 16,
                                         int stride = 1);
// One of those chunks alone, the one whose first cell is (x0, z0) (multiples of `cellsPerChunk`):
// the same mesh as BuildTerrainChunks gives for it, so a renderer can build each chunk and stride
// when it first needs it.
MeshData BuildTerrainChunk(const HeightField& field, const TerrainStyle& style, int cellsPerChunk, int x0, int z0,
                           int stride = 1);

// The largest distance, in height, between a field's samples in the cells [x0, x1) x [z0, z1) and
// the surface through every stride-th sample (bilinear across each coarse cell): what drawing the
// cells at that stride moves the ground by.
float StrideError(const HeightField& field, int x0, int z0, int x1, int z1, int stride);

// What decides the stride of a chunk of terrain in a frame.
struct TerrainLodInput {
  Vector3 boxMin{}, boxMax{};  // the chunk's bounds, in the same frame as `eye`
  Vector3 eye{};
  float cellSize = 1;           // metres between samples
  float focalPixels = 0;        // the projection's focal length in pixels (height / 2 / tan(fov / 2))
  std::span<const float> errors;  // StrideError at stride 2^level, level 0 first (0)
  float maxCellPixels = 48;     // a coarse cell at most this wide on the screen at the chunk's nearest point
  float maxErrorPixels = 2;     // and the ground moved by at most this many pixels
};
// The coarsest stride 2^level of `errors` whose cells stay that small and that exact at the chunk's
// nearest point; 1 when the eye is over the chunk.
int TerrainStride(const TerrainLodInput& in);

// The elevation in degrees (negative: below the horizon) at and below which every ray from `eye`,
// in the field's own frame, meets the surface within `reach` metres. That holds when the eye is
// over the field and more than `clearance` above every point near it (so a near clipping plane
// opens no hole): a ray that sinks to the field's lowest height before leaving it must cross the
// surface on the way. -90 when it does not hold.
float CoveredBelowDegrees(const HeightField& field, float lowestHeight, Vector3 eye, float clearance, float reach);

// The built-in ramp: t in [0, 1] from lowest to highest, up = the face normal's y.
Color TerrainColor(float t, float up);
// The two-colour blend: low to high, steep faces shaded toward bare rock.
Color TerrainColor(float t, float up, Color low, Color high);

}  // namespace engine::window
