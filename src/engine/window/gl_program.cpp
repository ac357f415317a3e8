/*
 * Turns a vertex and a fragment GLSL body into one linked OpenGL program. Build compiles both
 * stages through Compile, which puts the version and precision lines in front of each body, then
 * links them and stores the id only once the link has succeeded. A failure returns false, puts the
 * driver's log in the optional error string and leaves id_ at 0. The context that made the program
 * must still be current when it is destroyed.
 */
#include "engine/window/gl_program.h"

#include <vector>

namespace engine::window {

const char* GlslVersionLine() {
  return GlIsDesktop() ? "#version 330 core\n" : "#version 300 es\n";
}

namespace {

GLuint Compile(GLenum type, const char* body, std::string* error) {
  // Precision statements are legal in GLSL 3.30 and required by ES fragment shaders.
  const char* parts[] = {GlslVersionLine(), "precision highp float;\nprecision highp int;\n", body};
  GLuint s = glCreateShader(type);
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // One byte more than the reported length, so the text stays terminated even when the driver
    // reports a length of 0.
    std::vector<char> log(static_cast<size_t>(len) + 1);
    glGetShaderInfoLog(s, len, nullptr, log.data());
    if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::~GlProgram() { Destroy(); }

void GlProgram::Destroy() {
  if (id_ != 0) glDeleteProgram(id_);
  id_ = 0;
}

bool GlProgram::Build(const char* vertexBody, const char* fragmentBody, std::string* error) {
  // The old program goes first, so a failed rebuild leaves none rather than the previous one.
  Destroy();
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Still attached, the shaders are only marked here; GL frees them along with the program.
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
  return true;
}

}  // namespace engine::window
