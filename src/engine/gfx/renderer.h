// The OpenGL 3.3 core / GLES 3.0 renderer: draws a DrawList into the current framebuffer.
//
// Order of a frame: clear, opaque meshes near to far, the sky where they left the far plane
// uncovered (a dome shaded per vertex, then the sun's disc), blended meshes far to near, alpha-blended ribbons and particles, additive ones. Mesh
// instances outside the view frustum are skipped.
#pragma once

#include "engine/gfx/gl_api.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/fx_geometry.h"
#include "engine/gfx/gl_program.h"
#include "engine/gfx/mesh_data.h"

namespace engine::window {

struct RenderStats {
  int drawCalls = 0;
  int meshesDrawn = 0;
  int meshesCulled = 0;
  int triangles = 0;
  int fxQuads = 0;
};

class Renderer {
 public:
  Renderer() = default;
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs a current GL context. False, with the reason in *error, when shaders do not build.
  /// `programCacheDir`: where linked programs are kept between runs (empty keeps none).
  bool Init(std::string* error, std::string programCacheDir = {});
  void Shutdown();
  bool Ready() const { return ready_; }

  // Uploads mesh data (terrain, custom models) and returns its id.
  MeshId Upload(const MeshData& mesh);
  // A mesh of the generated library by name, uploaded on first use; 0 for an unknown name.
  MeshId LibraryMesh(std::string_view name);
  void Release(MeshId id);

  // Draws into the framebuffer bound now, of the given size in pixels.
  void Render(const DrawList& list, int framebufferWidth, int framebufferHeight);
  const RenderStats& Stats() const { return stats_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    GLenum indexType = GL_UNSIGNED_INT;
    Vector3 center{};  // bounding sphere in model space, for culling
    float radius = 0;
    Vector3 halfSize{};  // the bounding box about the same centre: a tighter reach test for lights
    bool shaderFacets = false;
  };
  // Per-draw uniform locations of one mesh program, looked up once a frame.
  struct MeshUniforms {
    GLuint program;
    GLint model, normal, tint, emissive, lightCount, lightPosRange, lightColor;
  };
  static MeshUniforms MeshUniformsOf(const GlProgram& p);
  void SetMeshFrameUniforms(const GlProgram& p, const DrawList& list, const Matrix4x4& viewProj);
  void DrawSky(const DrawList& list, const Matrix4x4& viewProj);
  void DrawMeshes(const DrawList& list, const Matrix4x4& viewProj);
  void DrawFx(const DrawList& list, const Matrix4x4& viewProj);
  void SetFogUniforms(const GlProgram& p, const Fog& fog);
  // Programs many scenes never draw (point lights, stars) are linked the first time they are
  // needed: each costs the driver about a megabyte from then on.
  enum LazyProgram {
    kSmoothLightsProgram,
    kFacetLightsProgram,
    kStarsProgram,
    kTranslucentPrograms,  // four of them: [point lights][facets]
    kLazyPrograms = kTranslucentPrograms + 4
  };
  bool BuiltOnFirstUse(GlProgram& program, LazyProgram which, const char* vertex, const char* fragment);

  bool ready_ = false;
  GlProgram meshProgram_, facetProgram_, skyProgram_, skyStarsProgram_, sunProgram_, fxProgram_;
  GlProgram lightsPrograms_[2];  // smooth, faceted
  GlProgram translucentPrograms_[2][2];  // for blended meshes: [point lights][facets]
  std::array<bool, kLazyPrograms> lazyFailed_{};  // a lazy build failed: not tried again
  std::string programCacheDir_;
  GLuint skyVao_ = 0, skyVbo_ = 0, skyIbo_ = 0;  // the sky dome; its indices are the part in view
  std::vector<Vector3> skyDirections_;
  std::vector<uint16_t> skyIndices_, skyInView_;
  std::vector<uint8_t> skyOutside_;  // per direction, the view's side planes it is outside of
  GLuint sunVao_ = 0;  // no attributes: the sun's quad comes from the vertex id
  GLuint fxVao_ = 0, fxVbo_ = 0, fxIbo_ = 0;
  std::unordered_map<MeshId, GpuMesh> meshes_;
  std::unordered_map<std::string, MeshId> libraryIds_;
  MeshId nextId_ = 1;
  FxGeometry fx_;
  std::vector<const MeshInstance*> opaque_, blended_;
  std::vector<Particle> sortScratch_;
  RenderStats stats_;
};

}  // namespace engine::window
