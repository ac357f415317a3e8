#include "engine/gfx/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iostream>
#include <optional>

#include "engine/gfx/mesh_library.h"
#include "engine/gfx/shaders.h"
#include "engine/gfx/sky_dome.h"

namespace engine::window {

namespace {

// 20 bytes a vertex: the driver keeps every vertex of the terrain for the whole level, so the unit
// normal goes in 10 bits a component (the shaders normalise it again) and the colour in bytes.
struct MeshVertex {
  float position[3];
  uint32_t normal;  // GL_INT_2_10_10_10_REV, x in the low bits
  uint8_t color[4];
};

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

uint32_t PackNormal(Vector3 n) {
  auto field = [](float v) {
    const int q = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f));
    return static_cast<uint32_t>(q) & 0x3FFu;
  };
  return field(n.x) | field(n.y) << 10 | field(n.z) << 20;
}

// Index data at the smallest width that holds the mesh's vertex numbers (every terrain chunk and
// library mesh fits 16 bits). Returns the index type to draw with.
GLenum UploadIndices(const std::vector<uint32_t>& indices, size_t vertexCount) {
  if (vertexCount > 0x10000) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    return GL_UNSIGNED_INT;
  }
  const std::vector<uint16_t> narrow(indices.begin(), indices.end());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrow.size() * sizeof(uint16_t)), narrow.data(),
               GL_STATIC_DRAW);
  return GL_UNSIGNED_SHORT;
}

struct Frustum {
  float planes[6][4];
  explicit Frustum(const Matrix4x4& m) {
    // Gribb-Hartmann: the clip-space inequalities -w <= x, y, z <= w as world-space planes.
    for (int i = 0; i < 3; ++i)
      for (int s = 0; s < 2; ++s) {
        float* p = planes[i * 2 + s];
        float sign = s == 0 ? 1.0f : -1.0f;
        for (int c = 0; c < 4; ++c) p[c] = m.at(3, c) + sign * m.at(i, c);
        float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (len > 0)
          for (int c = 0; c < 4; ++c) p[c] /= len;
      }
  }
  bool Sees(Vector3 c, float r) const {
    for (const auto& p : planes)
      if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
    return true;
  }
};

float MaxScale(const Matrix4x4& m) {
  float s = 0;
  for (int c = 0; c < 3; ++c) s = std::max(s, Vector3{m.at(0, c), m.at(1, c), m.at(2, c)}.magnitude());
  return s;
}

// A radius for the sky dome between the projection's near and far planes (the sky's depth comes
// from the depth range, not from where it is drawn).
float SkyRadius(const Matrix4x4& projection) {
  const float a = projection.at(2, 2), b = projection.at(2, 3);
  const float n = -b / (a + 1), f = -b / (a - 1);
  return n > 0 && f > n ? std::sqrt(n * f) : 1.0f;
}

void SetDepthRange(float nearEnd, float farEnd) {
#ifdef __EMSCRIPTEN__
  glDepthRangef(nearEnd, farEnd);
#else
  if (GlIsDesktop())
    glDepthRange(nearEnd, farEnd);
  else
    glDepthRangef(nearEnd, farEnd);
#endif
}

// The sunlit mesh program's sources: lit a face at a time or smoothly, with or without point lights,
// for opaque meshes or for blended ones (which keep their alpha).
std::pair<std::string, std::string> SunlitSources(bool facets, bool pointLights, bool translucent = false) {
  std::string define = std::string("#define LIGHT_INTERPOLATION ") + (facets ? "flat" : "smooth") + "\n";
  if (pointLights) define += "#define POINT_LIGHTS\n";
  if (translucent) define += "#define TRANSLUCENT\n";
  return {define + shaders::kSunlitVertex, define + shaders::kSunlitFragment};
}

// Whether a light of this range reaches a mesh's bounding box, seen in the world as the box
// around the transformed one. Past its range a light adds exactly nothing.
bool LightReachesBox(Vector3 light, float range, const Matrix4x4& model, Vector3 center, Vector3 halfSize) {
  const Vector3 c = model.MultiplyPoint3x4(center);
  float d2 = 0;
  for (int i = 0; i < 3; ++i) {
    const float half = std::abs(model.at(i, 0)) * halfSize.x + std::abs(model.at(i, 1)) * halfSize.y +
                       std::abs(model.at(i, 2)) * halfSize.z;
    const float lp = i == 0 ? light.x : i == 1 ? light.y : light.z;
    const float cp = i == 0 ? c.x : i == 1 ? c.y : c.z;
    const float out = std::max(0.0f, std::abs(lp - cp) - half);
    d2 += out * out;
  }
  return d2 <= range * range;
}

void NormalMatrix(const Matrix4x4& model, float out[9]) {
  Matrix4x4 inv = model.inverse();
  // The transpose of the inverse, upper 3 x 3, column-major.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv.at(c, r);
}

}  // namespace

Renderer::~Renderer() { Shutdown(); }

bool Renderer::Init(std::string* error, std::string programCacheDir) {
  Shutdown();
  programCacheDir_ = std::move(programCacheDir);
  for (auto [program, facets] : {std::pair{&meshProgram_, false}, std::pair{&facetProgram_, true}}) {
    const auto [vertex, fragment] = SunlitSources(facets, false);
    if (!program->Build(vertex.c_str(), fragment.c_str(), error, programCacheDir_)) return false;
  }
  if (!skyProgram_.Build(shaders::kSkyVertex, shaders::kSkyFragment, error, programCacheDir_)) return false;
  if (!fxProgram_.Build(shaders::kFxVertex, shaders::kFxFragment, error, programCacheDir_)) return false;
  if (!sunProgram_.Build(shaders::kSunVertex, shaders::kSunFragment, error, programCacheDir_)) return false;
  {
    SkyDome dome = BuildSkyDome();
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glGenBuffers(1, &skyIbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dome.directions.size() * sizeof(Vector3)), dome.directions.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo_);  // filled each frame with the triangles in view
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
    skyDirections_ = std::move(dome.directions);
    skyIndices_ = std::move(dome.indices);
  }
  glGenVertexArrays(1, &sunVao_);
  glGenVertexArrays(1, &fxVao_);
  glGenBuffers(1, &fxVbo_);
  glGenBuffers(1, &fxIbo_);
  glBindVertexArray(fxVao_);
  glBindBuffer(GL_ARRAY_BUFFER, fxVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fxIbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FxVertex), reinterpret_cast<void*>(offsetof(FxVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(FxVertex), reinterpret_cast<void*>(offsetof(FxVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(FxVertex), reinterpret_cast<void*>(offsetof(FxVertex, u)));
  glBindVertexArray(0);
  ready_ = true;
  return true;
}

void Renderer::Shutdown() {
  if (!ready_) return;
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  meshes_.clear();
  libraryIds_.clear();
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteBuffers(1, &skyVbo_);
  glDeleteBuffers(1, &skyIbo_);
  glDeleteVertexArrays(1, &sunVao_);
  glDeleteVertexArrays(1, &fxVao_);
  glDeleteBuffers(1, &fxVbo_);
  glDeleteBuffers(1, &fxIbo_);
  meshProgram_.Destroy();
  for (GlProgram& p : lightsPrograms_) p.Destroy();
  for (auto& pair : translucentPrograms_)
    for (GlProgram& p : pair) p.Destroy();
  facetProgram_.Destroy();
  skyProgram_.Destroy();
  skyStarsProgram_.Destroy();
  lazyFailed_ = {};
  sunProgram_.Destroy();
  fxProgram_.Destroy();
  ready_ = false;
}

MeshId Renderer::Upload(const MeshData& mesh) {
  if (!ready_ || mesh.indices.empty()) return 0;
  std::vector<MeshVertex> v(mesh.positions.size());
  for (size_t i = 0; i < v.size(); ++i) {
    const Vector3& p = mesh.positions[i];
    const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3{0, 1, 0};
    const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{};
    v[i] = {{p.x, p.y, p.z}, PackNormal(n), {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}};
  }
  GpuMesh g;
  Bounds b = mesh.ComputeBounds();
  g.center = b.Center();
  g.radius = b.Size().magnitude() * 0.5f;
  g.halfSize = b.Size() * 0.5f;
  g.indexCount = static_cast<GLsizei>(mesh.indices.size());
  g.shaderFacets = mesh.shaderFacets;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(MeshVertex)), v.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  g.indexType = UploadIndices(mesh.indices, v.size());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, color)));
  glBindVertexArray(0);
  MeshId id = nextId_++;
  meshes_[id] = g;
  return id;
}

MeshId Renderer::LibraryMesh(std::string_view name) {
  auto it = libraryIds_.find(std::string(name));
  if (it != libraryIds_.end()) return it->second;
  // Read for the upload and dropped after it: the driver keeps its own copy.
  MeshId id = 0;
  if (std::optional<MeshData> mesh = LoadMesh(name)) id = Upload(*mesh);
  if (id != 0) libraryIds_[std::string(name)] = id;
  return id;
}

void Renderer::Release(MeshId id) {
  auto it = meshes_.find(id);
  if (it == meshes_.end()) return;
  glDeleteVertexArrays(1, &it->second.vao);
  glDeleteBuffers(1, &it->second.vbo);
  glDeleteBuffers(1, &it->second.ibo);
  meshes_.erase(it);
  std::erase_if(libraryIds_, [id](const auto& kv) { return kv.second == id; });
}

bool Renderer::BuiltOnFirstUse(GlProgram& program, LazyProgram which, const char* vertex, const char* fragment) {
  if (program.Id() != 0) return true;
  if (lazyFailed_[which]) return false;
  std::string error;
  const bool built = program.Build(vertex, fragment, &error, programCacheDir_);
  ReleaseShaderCompiler();  // a lone compile, mid-run: the next may be minutes away or never come
  if (built) return true;
  // The frame goes on with the plainer program (sun-only meshes, a sky without stars).
  std::cerr << "corvane: a shader did not build: " << error << '\n';
  lazyFailed_[which] = true;
  return false;
}

void Renderer::SetFogUniforms(const GlProgram& p, const Fog& fog) {
  float mode = fog.mode == Fog::Mode::Off ? 0.0f : fog.mode == Fog::Mode::Linear ? 1.0f : 2.0f;
  glUniform4f(p.Uniform("u_fogParams"), fog.start, fog.end, fog.density, mode);
  glUniform3f(p.Uniform("u_fogColor"), fog.color.r, fog.color.g, fog.color.b);
}

void Renderer::Render(const DrawList& list, int fbw, int fbh) {
  stats_ = {};
  if (!ready_ || fbw <= 0 || fbh <= 0) return;
  const float* vp = list.camera.viewport;
  GLint x = static_cast<GLint>(vp[0] * fbw), y = static_cast<GLint>(vp[1] * fbh);
  GLsizei w = std::max(1, static_cast<int>(vp[2] * fbw)), h = std::max(1, static_cast<int>(vp[3] * fbh));
  glViewport(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glDepthMask(GL_TRUE);
  if (list.camera.clearWithSky) {
    // The sky dome shades every pixel the opaque meshes leave (the rings it skips are those the
    // terrain is known to cover), so clearing the colour first would only be written over.
    glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    const Color& cc = list.camera.clearColor;
    glClearColor(cc.r, cc.g, cc.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);

  const Matrix4x4 viewProj = list.camera.projection * list.camera.view;
  DrawMeshes(list, viewProj);
  DrawFx(list, viewProj);
  glBindVertexArray(0);
  glUseProgram(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::DrawSky(const DrawList& list, const Matrix4x4& viewProj) {
  // Drawn after the opaque meshes, at the far end of the depth range: only the pixels they left
  // uncovered shade.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  SetDepthRange(1, 1);
  const Sky& s = list.sky;
  const bool stars = s.stars > 0 && BuiltOnFirstUse(skyStarsProgram_, kStarsProgram, shaders::kSkyVertex,
                                                     shaders::kSkyStarsFragment);
  const GlProgram& sky = stars ? skyStarsProgram_ : skyProgram_;
  glUseProgram(sky.Id());
  const Vector3 cam = list.camera.position;
  const float radius = SkyRadius(list.camera.projection);
  const Vector3 sd = list.sun.direction.normalized();
  const Color sc = list.sun.color.RGBMultiplied(list.sun.intensity);
  glUniformMatrix4fv(sky.Uniform("u_viewProj"), 1, GL_FALSE, &viewProj.m[0][0]);
  glUniform3f(sky.Uniform("u_cameraPos"), cam.x, cam.y, cam.z);
  glUniform1f(sky.Uniform("u_radius"), radius);
  glUniform3f(sky.Uniform("u_top"), s.top.r, s.top.g, s.top.b);
  glUniform3f(sky.Uniform("u_horizon"), s.horizon.r, s.horizon.g, s.horizon.b);
  glUniform3f(sky.Uniform("u_ground"), s.ground.r, s.ground.g, s.ground.b);
  glUniform3f(sky.Uniform("u_sunDir"), sd.x, sd.y, sd.z);
  glUniform3f(sky.Uniform("u_sunColor"), sc.r, sc.g, sc.b);
  glUniform1f(sky.Uniform("u_sunDisc"), s.sunDisc ? 1.0f : 0.0f);
  glUniform1f(sky.Uniform("u_stars"), s.stars);
  glBindVertexArray(skyVao_);
  // Only the rings above what the terrain is known to cover (the rest would fail the depth test
  // pixel by pixel), and of those only the triangles in view: software GL transforms and clips
  // every triangle it is given, and three quarters of the dome are off the screen.
  const Frustum frustum(viewProj);
  skyOutside_.resize(skyDirections_.size());
  for (size_t v = 0; v < skyDirections_.size(); ++v) {
    const Vector3 p = cam + skyDirections_[v] * radius;
    uint8_t bits = 0;
    for (int i = 0; i < 4; ++i) {  // left, right, bottom, top: the dome lies between near and far
      const float* pl = frustum.planes[i];
      if (pl[0] * p.x + pl[1] * p.y + pl[2] * p.z + pl[3] < 0) bits |= static_cast<uint8_t>(1u << i);
    }
    skyOutside_[v] = bits;
  }
  SkyDomeTrianglesInView(skyIndices_, SkyDomeFirstIndexAbove(s.coveredBelow), skyOutside_, skyInView_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(skyInView_.size() * sizeof(uint16_t)), skyInView_.data(),
               GL_STREAM_DRAW);
  if (!skyInView_.empty()) {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(skyInView_.size()), GL_UNSIGNED_SHORT, nullptr);
    ++stats_.drawCalls;
  }
  if (s.sunDisc) {
    const Vector3 toSun = sd * -1.0f;
    Vector3 right = Vector3::Cross(Vector3{0, 1, 0}, toSun);
    right = right.magnitude() > 1e-3f ? right.normalized() : Vector3{1, 0, 0};  // the sun straight up or down
    const Vector3 up = Vector3::Cross(toSun, right);
    glUseProgram(sunProgram_.Id());
    glUniformMatrix4fv(sunProgram_.Uniform("u_viewProj"), 1, GL_FALSE, &viewProj.m[0][0]);
    glUniform3f(sunProgram_.Uniform("u_cameraPos"), cam.x, cam.y, cam.z);
    glUniform1f(sunProgram_.Uniform("u_radius"), radius);
    glUniform3f(sunProgram_.Uniform("u_sunDir"), sd.x, sd.y, sd.z);
    glUniform3f(sunProgram_.Uniform("u_sunColor"), sc.r, sc.g, sc.b);
    glUniform3f(sunProgram_.Uniform("u_right"), right.x, right.y, right.z);
    glUniform3f(sunProgram_.Uniform("u_up"), up.x, up.y, up.z);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glBindVertexArray(sunVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats_.drawCalls;
    glDisable(GL_BLEND);
  }
  SetDepthRange(0, 1);
}

void Renderer::SetMeshFrameUniforms(const GlProgram& p, const DrawList& list, const Matrix4x4& viewProj) {
  glUseProgram(p.Id());
  glUniformMatrix4fv(p.Uniform("u_viewProj"), 1, GL_FALSE, &viewProj.m[0][0]);
  const Vector3 cam = list.camera.position;
  glUniform3f(p.Uniform("u_cameraPos"), cam.x, cam.y, cam.z);
  Vector3 sd = list.sun.direction.normalized();
  glUniform3f(p.Uniform("u_sunDir"), sd.x, sd.y, sd.z);
  Color sc = list.sun.color.RGBMultiplied(list.sun.intensity);
  glUniform3f(p.Uniform("u_sunColor"), sc.r, sc.g, sc.b);
  glUniform3f(p.Uniform("u_ambientSky"), list.sun.ambientSky.r, list.sun.ambientSky.g, list.sun.ambientSky.b);
  glUniform3f(p.Uniform("u_ambientGround"), list.sun.ambientGround.r, list.sun.ambientGround.g,
              list.sun.ambientGround.b);
  SetFogUniforms(p, list.fog);
}

Renderer::MeshUniforms Renderer::MeshUniformsOf(const GlProgram& p) {
  return {p.Id(),
          p.Uniform("u_model"),
          p.Uniform("u_normalMatrix"),
          p.Uniform("u_tint"),
          p.Uniform("u_emissive"),
          p.Uniform("u_lightCount"),
          p.Uniform("u_lightPosRange"),
          p.Uniform("u_lightColor")};
}

void Renderer::DrawMeshes(const DrawList& list, const Matrix4x4& viewProj) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // see mesh_data.h: clockwise is the front in this left-handed world
  const Vector3 cam = list.camera.position;
  SetMeshFrameUniforms(facetProgram_, list, viewProj);
  SetMeshFrameUniforms(meshProgram_, list, viewProj);
  const MeshUniforms sunOnly = MeshUniformsOf(meshProgram_), facets = MeshUniformsOf(facetProgram_);
  GLuint current = meshProgram_.Id();
  const int lightCount = std::min<int>(static_cast<int>(list.lights.size()), shaders::kMaxPointLights);
  // The point-light programs (smooth, faceted), set up for this frame when the first mesh of their
  // kind that a light reaches is drawn.
  std::optional<MeshUniforms> withLights[2];
  auto lightsProgram = [&](bool faceted) -> const MeshUniforms* {
    std::optional<MeshUniforms>& u = withLights[faceted];
    if (!u) {
      GlProgram& p = lightsPrograms_[faceted];
      const auto [vertex, fragment] = SunlitSources(faceted, true);
      if (!BuiltOnFirstUse(p, faceted ? kFacetLightsProgram : kSmoothLightsProgram, vertex.c_str(), fragment.c_str()))
        return nullptr;
      SetMeshFrameUniforms(p, list, viewProj);
      current = p.Id();
      u = MeshUniformsOf(p);
    }
    return &*u;
  };
  // The blended meshes' programs, [point lights][facets], set up when the first such mesh draws.
  std::optional<MeshUniforms> translucent[2][2];
  auto translucentProgram = [&](bool lights, bool faceted) -> const MeshUniforms* {
    std::optional<MeshUniforms>& u = translucent[lights][faceted];
    if (!u) {
      GlProgram& p = translucentPrograms_[lights][faceted];
      const auto [vertex, fragment] = SunlitSources(faceted, lights, true);
      const auto which = static_cast<LazyProgram>(kTranslucentPrograms + (lights ? 2 : 0) + (faceted ? 1 : 0));
      if (!BuiltOnFirstUse(p, which, vertex.c_str(), fragment.c_str())) return nullptr;
      SetMeshFrameUniforms(p, list, viewProj);
      current = p.Id();
      u = MeshUniformsOf(p);
    }
    return &*u;
  };

  // The per-mesh uniforms each program was last given this frame: a run of meshes that share them
  // (a terrain's chunks) sets them once, sparing the driver its work on every draw.
  struct Given {
    GLuint program = 0;
    Matrix4x4 model;
    Color tint;
    float emissive = 0;
  };
  std::array<Given, 8> given{};
  auto alreadyGiven = [&](GLuint program, const MeshInstance& inst) {
    Given* slot = nullptr;
    for (Given& gv : given)
      if (gv.program == program || gv.program == 0) {
        slot = &gv;
        break;
      }
    if (!slot) return false;
    if (slot->program == program && slot->emissive == inst.emissive && slot->tint == inst.tint &&
        std::memcmp(&slot->model, &inst.model, sizeof(Matrix4x4)) == 0)
      return true;
    *slot = {program, inst.model, inst.tint, inst.emissive};
    return false;
  };
  const Frustum frustum(viewProj);
  auto draw = [&](const MeshInstance& inst, const GpuMesh& g, bool blended) {
    // Only the lights whose range reaches the mesh's bounding sphere: most meshes take the
    // cheaper sun-only shader.
    const Vector3 center = inst.model.MultiplyPoint3x4(g.center);
    const float radius = g.radius * MaxScale(inst.model);
    float posRange[shaders::kMaxPointLights * 4], colors[shaders::kMaxPointLights * 3];
    int n = 0;
    if (inst.emissive < 1.0f)
      for (int i = 0; i < lightCount; ++i) {
        const PointLight& l = list.lights[i];
        const float reach = radius + l.range;
        const Vector3 d = l.position - center;
        if (l.range <= 0 || Vector3::Dot(d, d) > reach * reach) continue;
        if (!LightReachesBox(l.position, l.range, inst.model, g.center, g.halfSize)) continue;
        posRange[n * 4 + 0] = l.position.x;
        posRange[n * 4 + 1] = l.position.y;
        posRange[n * 4 + 2] = l.position.z;
        posRange[n * 4 + 3] = l.range;
        colors[n * 3 + 0] = l.color.r * l.intensity;
        colors[n * 3 + 1] = l.color.g * l.intensity;
        colors[n * 3 + 2] = l.color.b * l.intensity;
        ++n;
      }
    // Point lights are added per pixel, by the program of the mesh's kind (faceted or smooth).
    const MeshUniforms* lit = n > 0 ? lightsProgram(g.shaderFacets) : nullptr;
    // A blended mesh without its own program (it did not build) is drawn as an opaque one would be.
    const MeshUniforms* see = blended ? translucentProgram(lit != nullptr, g.shaderFacets) : nullptr;
    const MeshUniforms& u = see ? *see : lit ? *lit : g.shaderFacets ? facets : sunOnly;
    if (current != u.program) glUseProgram(current = u.program);
    if (lit && (!blended || see)) {
      glUniform1i(u.lightCount, n);
      glUniform4fv(u.lightPosRange, n, posRange);
      glUniform3fv(u.lightColor, n, colors);
    }
    if (!alreadyGiven(u.program, inst)) {
      float nm[9];
      NormalMatrix(inst.model, nm);
      glUniformMatrix4fv(u.model, 1, GL_FALSE, &inst.model.m[0][0]);
      glUniformMatrix3fv(u.normal, 1, GL_FALSE, nm);
      glUniform4f(u.tint, inst.tint.r, inst.tint.g, inst.tint.b, inst.tint.a);
      glUniform1f(u.emissive, inst.emissive);
    }
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, g.indexType, nullptr);
    ++stats_.drawCalls;
    ++stats_.meshesDrawn;
    stats_.triangles += g.indexCount / 3;
  };
  auto visible = [&](const MeshInstance& inst, const GpuMesh*& g) {
    auto it = meshes_.find(inst.mesh);
    if (it == meshes_.end()) return false;
    g = &it->second;
    if (!frustum.Sees(inst.model.MultiplyPoint3x4(g->center), g->radius * MaxScale(inst.model))) {
      ++stats_.meshesCulled;
      return false;
    }
    return true;
  };

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  blended_.clear();
  opaque_.clear();
  for (const MeshInstance& inst : list.meshes) {
    const GpuMesh* g = nullptr;
    if (!visible(inst, g)) continue;
    (inst.tint.a < 0.999f ? blended_ : opaque_).push_back(&inst);
  }
  // Near to far, so the depth test rejects hidden fragments before they are shaded (software GL
  // shades every fragment it does not reject). Terrain chunks are big: their centre says little
  // about how near their nearest pixel is, so they go last, near to far among themselves.
  auto order = [&](const MeshInstance* m) {
    const GpuMesh& g = meshes_.at(m->mesh);
    Vector3 d = m->model.MultiplyPoint3x4(g.center) - cam;
    return std::pair{g.radius > 1000, Vector3::Dot(d, d)};
  };
  std::sort(opaque_.begin(), opaque_.end(), [&](const MeshInstance* a, const MeshInstance* b) { return order(a) < order(b); });
  for (const MeshInstance* inst : opaque_) draw(*inst, meshes_.at(inst->mesh), false);
  if (list.camera.clearWithSky) {
    DrawSky(list, viewProj);
    glUseProgram(current);
    glEnable(GL_CULL_FACE);
  }
  if (blended_.empty()) return;
  std::sort(blended_.begin(), blended_.end(), [&](const MeshInstance* a, const MeshInstance* b) {
    Vector3 da = Vector3{a->model.at(0, 3), a->model.at(1, 3), a->model.at(2, 3)} - cam;
    Vector3 db = Vector3{b->model.at(0, 3), b->model.at(1, 3), b->model.at(2, 3)} - cam;
    return Vector3::Dot(da, da) > Vector3::Dot(db, db);
  });
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const MeshInstance* inst : blended_) draw(*inst, meshes_.at(inst->mesh), true);
  glDepthMask(GL_TRUE);
}

void Renderer::DrawFx(const DrawList& list, const Matrix4x4& viewProj) {
  fx_.Clear();
  const Vector3 cam = list.camera.position;
  // The camera's right and up axes are the first two rows of the view matrix.
  const Matrix4x4& v = list.camera.view;
  const Vector3 right{v.at(0, 0), v.at(0, 1), v.at(0, 2)}, up{v.at(1, 0), v.at(1, 1), v.at(1, 2)};
  auto build = [&](Blend blend) {
    for (const auto* group : {&list.lines, &list.trails})
      for (const Ribbon& r : *group)
        if (r.blend == blend) AppendRibbon(r, cam, fx_);
    for (const ParticleBatch& b : list.particles) {
      if (b.blend != blend) continue;
      if (blend == Blend::Alpha) {
        ParticleBatch sorted{std::move(sortScratch_), b.blend};
        sorted.particles.assign(b.particles.begin(), b.particles.end());
        SortFarToNear(sorted.particles, cam);
        AppendParticles(sorted, right, up, fx_);
        sortScratch_ = std::move(sorted.particles);  // keep the storage for the next frame
      } else {
        AppendParticles(b, right, up, fx_);
      }
    }
  };
  build(Blend::Alpha);
  const size_t alphaIndices = fx_.indices.size();
  build(Blend::Additive);
  if (fx_.indices.empty()) return;
  stats_.fxQuads = static_cast<int>(fx_.indices.size() / 6);

  glUseProgram(fxProgram_.Id());
  glUniformMatrix4fv(fxProgram_.Uniform("u_viewProj"), 1, GL_FALSE, &viewProj.m[0][0]);
  glUniform3f(fxProgram_.Uniform("u_cameraPos"), cam.x, cam.y, cam.z);
  SetFogUniforms(fxProgram_, list.fog);
  glBindVertexArray(fxVao_);
  glBindBuffer(GL_ARRAY_BUFFER, fxVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(fx_.vertices.size() * sizeof(FxVertex)), fx_.vertices.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(fx_.indices.size() * sizeof(uint32_t)),
               fx_.indices.data(), GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  const GLint uAdditive = fxProgram_.Uniform("u_additive");
  if (alphaIndices > 0) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1f(uAdditive, 0.0f);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(alphaIndices), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
  }
  if (fx_.indices.size() > alphaIndices) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glUniform1f(uAdditive, 1.0f);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(fx_.indices.size() - alphaIndices), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(alphaIndices * sizeof(uint32_t)));
    ++stats_.drawCalls;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

}  // namespace engine::window
