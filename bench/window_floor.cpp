// The memory floor of a window on this machine's GL: the game's kind of window and context
// (1280x720, unpaced, 2 raster threads) drawing one lit triangle a frame and nothing else, its
// program built as the game builds its own: loaded from the program folder when one is given and
// holds it (else compiled, and kept there), then the compiler let go. Prints its peak resident
// memory in MB after the given seconds (default 3), for tools/bench.sh to set the game's windowed
// figure beside.
//
//   window_floor [SECONDS [PROGRAM_FOLDER]]
#include "engine/gfx/gl_api.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/gfx/gl_program.h"
#include "engine/platform/gl_window.h"

namespace {

const char* const kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform vec3 u_sunDir;
out vec3 v_light;
void main() {
  v_light = vec3(0.2) + vec3(0.8) * max(-dot(normalize(a_normal), u_sunDir), 0.0);
  gl_Position = vec4(a_position, 1.0);
}
)";

const char* const kFragment = R"(
in vec3 v_light;
out vec4 fragColor;
void main() { fragColor = vec4(vec3(0.3, 0.6, 0.3) * v_light, 1.0); }
)";

double PeakRssMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace engine::window;
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
  const std::string programs = argc > 2 ? argv[2] : "";
  WindowOptions o;
  o.vsync = false;
  o.rasterThreads = 2;
  GlWindow window;
  std::string error;
  {
    RasterThreadsEnv threads(o);
    if (!window.Create(o, &error)) {
      std::fprintf(stderr, "window_floor: %s\n", error.c_str());
      return 1;
    }
  }
  GlProgram program;
  if (!program.Build(kVertex, kFragment, &error, programs)) {
    std::fprintf(stderr, "window_floor: %s\n", error.c_str());
    return 1;
  }
  ReleaseShaderCompiler();
  const float vertices[] = {-0.8f, -0.8f, 0, 0, 0, -1, 0.8f, -0.8f, 0, 0, 0, -1, 0, 0.8f, 0, 0, 0, -1};
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glUseProgram(program.Id());
  glUniform3f(program.Uniform("u_sunDir"), 0.3f, -0.5f, 0.8f);
  glEnable(GL_DEPTH_TEST);
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
  while (SDL_GetTicks64() < end) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    glClearColor(0.5f, 0.6f, 0.8f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    window.Swap();
  }
  std::printf("%.1f\n", PeakRssMb());
  glDeleteBuffers(1, &vbo);
  glDeleteVertexArrays(1, &vao);
  program.Destroy();
  return 0;
}
