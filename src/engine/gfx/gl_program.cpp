/*
 * Builds GL programs from shader bodies, trying the program cache first and compiling only on a
 * miss. Each compile sets a flag shared by all programs, which lets the later release call do
 * nothing when every program came from the cache. Building and destroying a program need its GL
 * context to be current.
 */
#include "engine/gfx/gl_program.h"

#include "engine/gfx/program_cache.h"

#include <vector>

namespace engine::window {

const char* GlslVersionLine() {
  return GlIsDesktop() ? "#version 330 core\n" : "#version 300 es\n";
}

namespace {

bool compiledSinceRelease = false;

// Precision statements are legal in GLSL 3.30 and required by ES fragment shaders.
constexpr const char* kPrecision = "precision highp float;\nprecision highp int;\n";

GLuint Compile(GLenum type, const char* const* parts, std::string* error) {
  compiledSinceRelease = true;
  GLuint s = glCreateShader(type);
  // The three parts are version line, precision and body; GLSL wants the version first.
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // One spare byte keeps the text terminated even when the driver reports a length of zero.
    std::vector<char> log(static_cast<size_t>(len) + 1);
    glGetShaderInfoLog(s, len, nullptr, log.data());
    if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

void ReleaseShaderCompiler() {
  if (!compiledSinceRelease) return;
  compiledSinceRelease = false;
#ifndef __EMSCRIPTEN__
  // Core since 4.1; a 3.3 context has it through ES2 compatibility (Mesa always offers that).
  if (GlIsDesktop() && GlVersion() < 41 && !epoxy_has_gl_extension("GL_ARB_ES2_compatibility")) return;
#endif
  glReleaseShaderCompiler();
}

GlProgram::~GlProgram() { Destroy(); }

void GlProgram::Destroy() {
  if (id_ != 0) glDeleteProgram(id_);
  id_ = 0;
  fromCache_ = false;
}

bool GlProgram::Build(const char* vertexBody, const char* fragmentBody, std::string* error, const std::string& cacheDir) {
  // The old program goes first, so a failed build leaves the id at 0 and not at a stale program.
  Destroy();
  const char* vertexParts[] = {GlslVersionLine(), kPrecision, vertexBody};
  const char* fragmentParts[] = {GlslVersionLine(), kPrecision, fragmentBody};
  const bool cached = program_cache::Available(cacheDir);
  std::string key;
  if (cached) {
    key = program_cache::Key(vertexParts, 3, fragmentParts, 3);
    // A load that gives 0 is no error: the build falls through to compiling the sources.
    id_ = program_cache::Load(cacheDir, key);
    fromCache_ = id_ != 0;
    if (fromCache_) return true;
  }
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexParts, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentParts, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
#ifndef __EMSCRIPTEN__
  // Must be set before linking: it tells the driver that the binary will be fetched for the cache.
  if (cached) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
  glLinkProgram(p);
  // The linked program keeps its code; attached shaders are only marked here and go away with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len) + 1);
    glGetProgramInfoLog(p, len, nullptr, log.data());
    if (error) *error = std::string("link: ") + log.data();
    glDeleteProgram(p);
    return false;
  }
  id_ = p;
  if (cached) program_cache::Store(cacheDir, key, p);
  return true;
}

}  // namespace engine::window
