// Builds the renderer's draw list from the engine's scene: the camera with the highest depth among
// the enabled ones, the sun (a directional light, or the sky material's), the point lights nearest
// the camera, the sky material and fog, mesh renderers and terrains, line and trail renderers and
// particle systems. It also keeps what only the window needs: terrain meshes on the GPU, simulated
// particles and trail points. It never writes to what the simulation reads (time, random, log).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/particle_sim.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/terrain_mesh.h"

namespace engine {
class World;
class Camera;
class Terrain;
class ParticleSystem;
class TrailRenderer;
class StaticMesh;
}  // namespace engine

namespace engine::window {

class SceneDrawer {
 public:
  explicit SceneDrawer(Renderer& renderer) : renderer_(renderer) {}
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  // Fills `out` for this frame (and steps particles and trails by the frame's game time).
  // Returns the camera drawn from, or nullptr when no camera is enabled.
  engine::Camera* Build(engine::World& world, int framebufferWidth, int framebufferHeight, DrawList& out);
  // Releases the GPU meshes of terrains (scene change, shutdown).
  void Clear();

  size_t ParticleCount() const;

 private:
  // clearance: how near the eye the near plane can clip; reach: how far the view reaches.
  // focalPixels: the projection's focal length in pixels, for how big a terrain cell looks.
  void AddTerrains(engine::World& world, DrawList& out, float clearance, float reach, float focalPixels);
  void AddRenderers(engine::World& world, DrawList& out);
  void AddLights(engine::World& world, DrawList& out);
  void AddTrails(engine::World& world, DrawList& out);
  void AddParticles(engine::World& world, DrawList& out);

  // A square of the terrain at each stride (every sample first), with what picks one a frame. A
  // stride's mesh is built the first frame that picks it.
  static constexpr int kTerrainStrides = 3;
  struct TerrainChunk {
    int x0 = 0, z0 = 0;                            // its first cell
    std::array<MeshId, kTerrainStrides> strides{};  // stride 2^i at i; 0 until built
    unsigned failed = 0;                            // bit i: stride 2^i did not upload
    std::array<float, kTerrainStrides> errors{};    // StrideError of each
    Vector3 boxMin{}, boxMax{};                     // in the terrain's own frame
  };
  struct TerrainEntry {
    engine::Ref<engine::Terrain> ref;
    std::vector<TerrainChunk> chunks;
    HeightField field;  // what the chunks are built from, in the terrain's own frame
    TerrainStyle style;
    float lowest = 0;
    bool complete = false;  // every chunk drawn last frame
    uint64_t signature = 0;
    bool seen = false;
  };
  void Release(TerrainEntry& e);
  // The chunk's mesh at `level`, built now if it may be (`budget` left this frame, or the chunk has
  // none yet); else the nearest level built (every stride meets every other without cracks); 0 if none.
  MeshId TerrainLevel(const TerrainEntry& e, TerrainChunk& c, int level, int& budget);

  struct ParticleEntry {
    engine::Ref<engine::ParticleSystem> ref;
    ParticleEmitterSim sim;
    bool seen = false;
  };
  // A static mesh on the GPU, uploaded once per mesh it holds.
  struct StaticEntry {
    engine::Ref<engine::StaticMesh> ref;
    const void* uploaded = nullptr;  // the mesh data the id was made from
    MeshId id = 0;
    bool seen = false;
  };
  void AddStaticMeshes(engine::World& world, DrawList& out);
  struct TrailEntry {
    engine::Ref<engine::TrailRenderer> ref;
    long long lastFrame = -2;
  };

  Renderer& renderer_;
  std::unordered_map<const void*, TerrainEntry> terrains_;
  std::unordered_map<const void*, ParticleEntry> particles_;
  std::unordered_map<const void*, TrailEntry> trails_;
  std::unordered_map<const void*, StaticEntry> statics_;
  std::unordered_set<std::string> unknownMeshes_;  // reported once each, on stderr
  uint32_t nextSeed_ = 1;
  Vector3 cameraPos_{};
};

}  // namespace engine::window
