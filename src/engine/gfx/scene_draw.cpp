#include "engine/gfx/scene_draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

#include "engine/assets/AssetLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/gfx/sky_materials.h"
#include "engine/gfx/terrain_mesh.h"
#include "engine/terrain/Terrain.h"
#include "engine/visual/Camera.h"
#include "engine/visual/Light.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/RenderSettings.h"
#include "engine/visual/StaticMesh.h"
#include "engine/visual/TrailRenderer.h"

namespace engine::window {

namespace {

// Calls f(object) for every live, active scene object in creation order.
template <class F>
void ForEachActive(engine::World& world, F&& f) {
  for (engine::GameObject* g : world.objects())
    if (g->activeInHierarchy() && !g->destroyPending()) f(*g);
}

uint64_t Mix64(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}
uint64_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

uint64_t TerrainSignature(const engine::Terrain& t) {
  uint64_t h = Mix64(0, static_cast<uint64_t>(t.resolution));
  for (float f : {t.size.x, t.size.y, t.size.z, t.lowColor.r, t.lowColor.g, t.lowColor.b, t.highColor.r,
                  t.highColor.g, t.highColor.b})
    h = Mix64(h, Bits(f));
  h = Mix64(h, t.heights.size());
  // A sparse probe of the samples: terrains are data, edited rarely, never per frame.
  for (size_t i = 0; i < t.heights.size(); i += 1 + t.heights.size() / 64) h = Mix64(h, Bits(t.heights[i]));
  return h;
}

// Software GL draws a flat-shaded vertex per corner: keep terrains at most 129 samples a side.
constexpr int kMaxTerrainSamples = 129;
// Chunks of 8 x 8 cells: the view cuts off more of the terrain than with 16 (a fifth to a quarter
// fewer vertices a frame), for a few more draw calls.
constexpr int kTerrainChunkCells = 8;
// Each chunk also at strides 2 and 4 (SceneDrawer::kTerrainStrides), drawn where its cells look
// small (far away): software GL sets up every triangle one by one, and a far one covers a few pixels.
// A frame builds at most this many strides that chunks already drawn at another one switch to
// (each is a few hundred vertices); a chunk with none yet always gets the one it picks.
constexpr int kTerrainBuildsPerFrame = 8;

HeightField TerrainField(const engine::Terrain& t) {
  const int res = std::max(2, t.resolution);
  const bool hasHeights = t.heights.size() == static_cast<size_t>(res) * res;
  const int stride = (res - 1 + kMaxTerrainSamples - 2) / (kMaxTerrainSamples - 1);
  const int n = (res - 1) / stride + 1;
  HeightField f;
  f.samplesX = f.samplesZ = n;
  f.cellX = t.size.x / static_cast<float>(res - 1) * stride;
  f.cellZ = t.size.z / static_cast<float>(res - 1) * stride;
  f.heights.resize(static_cast<size_t>(n) * n, 0.0f);
  if (hasHeights)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        f.heights[static_cast<size_t>(j) * n + i] = t.heights[static_cast<size_t>(j * stride) * res + i * stride] * t.size.y;
  return f;
}

TerrainStyle TerrainMeshStyle(const engine::Terrain& t) {
  TerrainStyle style;
  style.twoColors = true;
  style.lowColor = t.lowColor;
  style.highColor = t.highColor;
  style.lowHeight = 0;
  style.highHeight = std::max(t.size.y, 1e-3f);
  return style;
}

}  // namespace

SceneDrawer::~SceneDrawer() { Clear(); }

void SceneDrawer::Release(TerrainEntry& e) {
  for (const TerrainChunk& c : e.chunks)
    for (MeshId id : c.strides)
      if (id) renderer_.Release(id);
  e.chunks.clear();
}

MeshId SceneDrawer::TerrainLevel(const TerrainEntry& e, TerrainChunk& c, int level, int& budget) {
  const bool none = std::all_of(c.strides.begin(), c.strides.end(), [](MeshId id) { return id == 0; });
  if (!c.strides[level] && !(c.failed >> level & 1u) && (none || budget > 0)) {
    if (!none) --budget;
    c.strides[level] = renderer_.Upload(BuildTerrainChunk(e.field, e.style, kTerrainChunkCells, c.x0, c.z0, 1 << level));
    if (!c.strides[level]) c.failed |= 1u << level;
  }
  // The nearest built, the finer first.
  for (int d = 0; d < kTerrainStrides; ++d) {
    if (level - d >= 0 && c.strides[level - d]) return c.strides[level - d];
    if (level + d < kTerrainStrides && c.strides[level + d]) return c.strides[level + d];
  }
  return 0;
}

void SceneDrawer::Clear() {
  for (auto& [key, e] : terrains_) Release(e);
  terrains_.clear();
  for (auto& [key, e] : statics_) renderer_.Release(e.id);
  statics_.clear();
  particles_.clear();
  trails_.clear();
}

size_t SceneDrawer::ParticleCount() const {
  size_t n = 0;
  for (const auto& [key, e] : particles_) n += e.sim.Count();
  return n;
}

engine::Camera* SceneDrawer::Build(engine::World& world, int fbw, int fbh, DrawList& out) {
  out.ClearItems();
  // The highest depth draws last, on top of the others: with full-screen cameras it is the one seen.
  engine::Camera* cam = nullptr;
  for (engine::Camera* c : engine::Camera::allCameras())
    if (!cam || c->depth >= cam->depth) cam = c;
  if (!cam) return nullptr;
  engine::Camera::setCurrent(cam);  // cleared once the frame is drawn

  const engine::Transform& ct = cam->transform();
  cameraPos_ = ct.position();
  out.camera.position = cameraPos_;
  out.camera.view = Matrix4x4::View(cameraPos_, ct.rotation());
  float aspect = fbh > 0 ? static_cast<float>(fbw) / static_cast<float>(fbh) : 1.0f;
  out.camera.projection = Matrix4x4::Perspective(cam->fieldOfView, aspect, cam->nearClipPlane, cam->farClipPlane);
  out.camera.clearColor = cam->backgroundColor;

  engine::Material skyMat = engine::RenderSettings::skybox();
  const SkyLook& look = FindSkyLook(skyMat.name);
  out.camera.clearWithSky = static_cast<bool>(skyMat);
  out.sky = look.sky;
  out.sun = look.sun;
  out.fog.mode = engine::RenderSettings::fog() ? Fog::Mode::Linear : Fog::Mode::Off;
  out.fog.color = skyMat ? look.sky.horizon : out.camera.clearColor;
  out.fog.start = std::min(400.0f, cam->farClipPlane * 0.1f);
  out.fog.end = cam->farClipPlane * 0.85f;

  AddLights(world, out);
  // Terrain the camera looks down on hides the sky below some elevation. The near plane clips
  // at `near` along the view axis, so up to near / cos(the widest view angle) from the eye.
  const float tanY = std::tan(cam->fieldOfView * 0.5f * 3.14159265f / 180.0f), tanX = tanY * aspect;
  const float viewH = static_cast<float>(fbh) * out.camera.viewport[3];
  AddTerrains(world, out, cam->nearClipPlane * std::sqrt(1 + tanX * tanX + tanY * tanY) * 1.01f,
              cam->farClipPlane * 0.999f, tanY > 0 ? viewH * 0.5f / tanY : 0.0f);
  AddRenderers(world, out);
  AddStaticMeshes(world, out);
  AddTrails(world, out);
  AddParticles(world, out);
  return cam;
}

void SceneDrawer::AddLights(engine::World& world, DrawList& out) {
  bool haveSun = false;
  ForEachActive(world, [&](engine::GameObject& g) {
    for (engine::Light* l : g.GetComponents<engine::Light>()) {
      if (!l->enabled || l->intensity <= 0) continue;  // negative intensities light nothing
      if (l->type == engine::Light::Type::Directional) {
        if (haveSun) continue;
        haveSun = true;
        out.sun.direction = l->transform().forward();
        out.sun.color = l->color;
        out.sun.intensity = l->intensity;
      } else {
        out.lights.push_back({l->transform().position(), l->color, l->intensity, l->range});
      }
    }
  });
  // The renderer takes the first eight: make them the nearest.
  std::sort(out.lights.begin(), out.lights.end(), [&](const PointLight& a, const PointLight& b) {
    return (a.position - cameraPos_).magnitude() < (b.position - cameraPos_).magnitude();
  });
}

void SceneDrawer::AddTerrains(engine::World& world, DrawList& out, float clearance, float reach, float focalPixels) {
  for (auto& [key, e] : terrains_) e.seen = false;
  int budget = kTerrainBuildsPerFrame;
  ForEachActive(world, [&](engine::GameObject& g) {
    for (engine::Terrain* t : g.GetComponents<engine::Terrain>()) {
      TerrainEntry& e = terrains_[t];
      if (!e.ref) {  // new, or a new component where a destroyed one was
        Release(e);
        e = TerrainEntry{};
        e.ref = engine::Ref<engine::Terrain>(t);
      }
      uint64_t sig = TerrainSignature(*t);
      if (e.chunks.empty() || sig != e.signature) {
        Release(e);
        e.field = TerrainField(*t);
        e.lowest = *std::min_element(e.field.heights.begin(), e.field.heights.end());
        e.style = TerrainMeshStyle(*t);
        // Each chunk's cells, bounds and stride errors now; its meshes when a frame picks them.
        for (int z0 = 0; z0 < e.field.samplesZ - 1; z0 += kTerrainChunkCells)
          for (int x0 = 0; x0 < e.field.samplesX - 1; x0 += kTerrainChunkCells) {
            TerrainChunk& c = e.chunks.emplace_back();
            c.x0 = x0;
            c.z0 = z0;
            const int x1 = std::min(x0 + kTerrainChunkCells, e.field.samplesX - 1);
            const int z1 = std::min(z0 + kTerrainChunkCells, e.field.samplesZ - 1);
            float lo = e.field.At(x0, z0), hi = lo;
            for (int z = z0; z <= z1; ++z)
              for (int x = x0; x <= x1; ++x) {
                lo = std::min(lo, e.field.At(x, z));
                hi = std::max(hi, e.field.At(x, z));
              }
            const Vector3 o = e.field.origin;
            c.boxMin = {o.x + x0 * e.field.cellX, o.y + lo, o.z + z0 * e.field.cellZ};
            c.boxMax = {o.x + x1 * e.field.cellX, o.y + hi, o.z + z1 * e.field.cellZ};
            for (int level = 1; level < kTerrainStrides; ++level)
              c.errors[level] = StrideError(e.field, x0, z0, x0 + kTerrainChunkCells, z0 + kTerrainChunkCells, 1 << level);
          }
        e.signature = sig;
      }
      e.seen = true;
      // Terrains do not turn: the grid's corner is the object's position.
      const Vector3 corner = g.transform().position();
      const Matrix4x4 model = Matrix4x4::Translate(corner);
      TerrainLodInput lod;
      lod.eye = cameraPos_ - corner;
      lod.cellSize = std::max(e.field.cellX, e.field.cellZ);
      lod.focalPixels = focalPixels;
      e.complete = true;
      for (TerrainChunk& c : e.chunks) {
        lod.boxMin = c.boxMin;
        lod.boxMax = c.boxMax;
        lod.errors = c.errors;
        int level = 0;
        for (int s = TerrainStride(lod); s > 1; s >>= 1) ++level;
        if (MeshId id = TerrainLevel(e, c, level, budget))
          out.meshes.push_back({id, model, {1, 1, 1, 1}, 0});
        else
          e.complete = false;
      }
      if (e.complete)
        out.sky.coveredBelow = std::max(out.sky.coveredBelow,
                                        CoveredBelowDegrees(e.field, e.lowest, cameraPos_ - corner, clearance, reach));
    }
  });
  for (auto it = terrains_.begin(); it != terrains_.end();) {
    if (!it->second.ref) {
      Release(it->second);
      it = terrains_.erase(it);
    } else {
      ++it;
    }
  }
}

void SceneDrawer::AddRenderers(engine::World& world, DrawList& out) {
  ForEachActive(world, [&](engine::GameObject& g) {
    for (engine::MeshRenderer* r : g.GetComponents<engine::MeshRenderer>()) {
      if (!r->enabled) continue;
      MeshId id = renderer_.LibraryMesh(r->mesh);
      if (id == 0) {
        if (unknownMeshes_.insert(r->mesh).second)
          std::cerr << "corvane: RENDER: no mesh named '" << r->mesh << "' (object '" << g.name << "')\n";
        continue;
      }
      MeshInstance inst;
      inst.mesh = id;
      inst.model = g.transform().localToWorldMatrix();
      inst.tint = r->color;
      inst.emissive = engine::assets::AssetLibrary::current().modelGlows(r->mesh) ? 1.0f : 0.0f;  // tracers
      out.meshes.push_back(inst);
    }
    for (engine::LineRenderer* l : g.GetComponents<engine::LineRenderer>()) {
      if (!l->enabled || l->positions.size() < 2) continue;
      Ribbon rb;
      const size_t n = l->positions.size();
      for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        rb.points.push_back({l->positions[i], l->startWidth + (l->endWidth - l->startWidth) * t,
                             Color::LerpUnclamped(l->startColor, l->endColor, t)});
      }
      out.lines.push_back(std::move(rb));
    }
  });
}

void SceneDrawer::AddStaticMeshes(engine::World& world, DrawList& out) {
  for (auto& [key, e] : statics_) e.seen = false;
  ForEachActive(world, [&](engine::GameObject& g) {
    for (engine::StaticMesh* s : g.GetComponents<engine::StaticMesh>()) {
      if (!s->enabled || !s->mesh || s->mesh->indices.empty()) continue;
      StaticEntry& e = statics_[s];
      if (!e.ref || e.uploaded != s->mesh.get()) {  // new, reused address, or a new mesh
        renderer_.Release(e.id);
        e = StaticEntry{engine::Ref<engine::StaticMesh>(s)};
        const engine::assets::MeshArrays& a = *s->mesh;
        MeshData m;
        const size_t n = a.VertexCount();
        m.positions.resize(n);
        m.normals.resize(n);
        m.colors.resize(n);
        for (size_t i = 0; i < n; ++i) {
          m.positions[i] = {a.positions[i * 3], a.positions[i * 3 + 1], a.positions[i * 3 + 2]};
          m.normals[i] = {a.normals[i * 3], a.normals[i * 3 + 1], a.normals[i * 3 + 2]};
          m.colors[i] = {a.colors[i * 4], a.colors[i * 4 + 1], a.colors[i * 4 + 2], a.colors[i * 4 + 3]};
        }
        m.indices = a.indices;
        e.id = renderer_.Upload(m);
        e.uploaded = s->mesh.get();
      }
      e.seen = true;
      if (e.id) out.meshes.push_back({e.id, g.transform().localToWorldMatrix(), s->color, s->glow ? 1.0f : 0.0f});
    }
  });
  // Meshes whose component went away (or is hidden) leave the GPU.
  for (auto it = statics_.begin(); it != statics_.end();) {
    if (!it->second.ref || !it->second.seen) {
      renderer_.Release(it->second.id);
      it = statics_.erase(it);
    } else {
      ++it;
    }
  }
}

void SceneDrawer::AddTrails(engine::World& world, DrawList& out) {
  const long long frame = world.time.frameCount;
  const double now = world.time.time;
  ForEachActive(world, [&](engine::GameObject& g) {
    for (engine::TrailRenderer* t : g.GetComponents<engine::TrailRenderer>()) {
      TrailEntry& e = trails_[t];
      if (!e.ref) e = TrailEntry{engine::Ref<engine::TrailRenderer>(t)};
      // A trail that was not drawn last frame (its object inactive, a pooled object re-spawned)
      // starts afresh instead of streaking from where it was.
      bool continuous = e.lastFrame == frame - 1;
      e.lastFrame = frame;
      if (t->time <= 0 || !continuous) t->points.clear();
      if (!t->enabled || t->time <= 0) continue;
      engine::Vector3 head = g.transform().position();
      auto& pts = t->points;
      if (pts.empty() || engine::Vector3::Distance(pts.back().position, head) > 0.1f) pts.push_back({head, now});
      while (!pts.empty() && now - pts.front().born > t->time) pts.erase(pts.begin());
      if (pts.size() < 2) continue;
      Ribbon rb;
      rb.points.reserve(pts.size());
      for (const auto& p : pts) {
        float age = static_cast<float>(std::clamp((now - p.born) / t->time, 0.0, 1.0));
        rb.points.push_back({p.position, t->startWidth + (t->endWidth - t->startWidth) * age,
                             Color::LerpUnclamped(t->startColor, t->endColor, age)});
      }
      out.trails.push_back(std::move(rb));
    }
  });
  std::erase_if(trails_, [&](const auto& kv) { return !kv.second.ref || kv.second.lastFrame < frame - 600; });
}

void SceneDrawer::AddParticles(engine::World& world, DrawList& out) {
  const double now = world.time.time;
  const float dt = world.time.deltaTime;
  for (auto& [key, e] : particles_) e.seen = false;
  ParticleBatch alpha, additive;
  alpha.blend = Blend::Alpha;
  additive.blend = Blend::Additive;
  ForEachActive(world, [&](engine::GameObject& g) {
    for (engine::ParticleSystem* ps : g.GetComponents<engine::ParticleSystem>()) {
      ParticleEntry& e = particles_[ps];
      if (!e.ref) {
        e = ParticleEntry{engine::Ref<engine::ParticleSystem>(ps), ParticleEmitterSim(nextSeed_++)};
        // A system first seen mid-play shows its burst only if the play began this frame.
        bool justStarted = ps->isPlaying() && ps->playStartedAt() >= now - dt - 1e-6;
        e.sim.SyncPlayCount(justStarted ? ps->playCount() - 1 : ps->playCount());
      }
      EmitterParams p;
      p.duration = ps->duration;
      p.loop = ps->loop;
      p.emissionRate = ps->emissionRate;
      p.burst = ps->burst;
      p.startLifetime = ps->startLifetime;
      p.startSpeed = ps->startSpeed;
      p.startSize = ps->startSize;
      p.endSize = ps->endSize;
      p.startColor = ps->startColor;
      p.endColor = ps->endColor;
      p.gravity = ps->gravity;
      p.cone = ps->shape == "cone";
      const engine::Transform& tr = g.transform();
      e.sim.Step(p, ps->isPlaying(), ps->playCount(), ps->playStartedAt(), now, tr.position(),
                 tr.forward(), dt);
      e.sim.AppendTo(p, alpha, additive);
      e.seen = true;
    }
  });
  // Systems on inactive objects show nothing and start clean when they come back.
  for (auto it = particles_.begin(); it != particles_.end();) {
    if (!it->second.ref) {
      it = particles_.erase(it);
      continue;
    }
    if (!it->second.seen) it->second.sim.ClearParticles();
    ++it;
  }
  if (!alpha.particles.empty()) out.particles.push_back(std::move(alpha));
  if (!additive.particles.empty()) out.particles.push_back(std::move(additive));
}

}  // namespace engine::window
