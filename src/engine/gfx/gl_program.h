// Shader programs. Sources are written once without a #version line; the header is chosen for the
// context: "#version 330 core" on desktop GL, "#version 300 es" on GLES, so the same shaders serve
// phones. They stay inside GLSL ES 3.00 (explicit float literals, default precision, no features
// that ES lacks).
#pragma once

#include "engine/gfx/gl_api.h"

#include <string>

namespace engine::window {

// "#version 330 core" or "#version 300 es" for the current context.
const char* GlslVersionLine();

/// Lets the driver drop its compiler's state after a batch of compiles. Mesa keeps its GLSL
/// built-in function library (about 6.5 MB) from the first compile until told so, which a run
/// whose programs all come from the program cache never pays. Does nothing when no program was
/// compiled since the last call (a following compile builds the library again).
void ReleaseShaderCompiler();

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links (or loads the program a run before linked from the same sources, kept in
  // `cacheDir`; empty keeps none); false with the compiler's log in *error.
  bool Build(const char* vertexBody, const char* fragmentBody, std::string* error, const std::string& cacheDir = {});
  void Destroy();
  GLuint Id() const { return id_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  bool FromCache() const { return fromCache_; }

 private:
  GLuint id_ = 0;
  bool fromCache_ = false;
};

}  // namespace engine::window
