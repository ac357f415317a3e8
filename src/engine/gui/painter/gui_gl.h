// Draws ImGui's draw data with GL. Solid fills (every corner on the font atlas's white pixel) go
// through a program without a texture: under a software rasteriser the texture fetch is a large
// share of a GUI pixel's cost, and menus cover the screen with translucent panels.
#pragma once

#include <imgui.h>

#include <string>
#include <vector>

#include "engine/gfx/gl_program.h"

namespace engine::window {

// A stretch of one draw command's indices drawn with one program.
struct GuiRun {
  unsigned firstIndex = 0;  // into the draw list's index buffer
  unsigned count = 0;
  bool solid = false;  // no texture needed
};

// Splits a command into runs in drawing order (blending needs the order kept). A triangle is solid
// when the command draws with the font atlas and all three corners sit on its white pixel.
void SplitGuiRuns(const ImDrawList& list, const ImDrawCmd& cmd, ImTextureID atlas, ImVec2 whitePixel,
                  std::vector<GuiRun>& out);

class GuiGl {
 public:
  GuiGl() = default;
  ~GuiGl() { Destroy(); }
  GuiGl(const GuiGl&) = delete;
  GuiGl& operator=(const GuiGl&) = delete;

  bool Init(std::string* error, const std::string& programCacheDir = {});  // needs the GL context current
  void Destroy();
  // Leaves blending, scissor, program and vertex array off/unbound, as the scene renderer expects.
  void Render(const ImDrawData& data, ImTextureID atlas, ImVec2 whitePixel);

 private:
  void BindVertices(size_t firstVertex);

  GlProgram textured_, solid_;
  GLint texturedProj_ = -1, solidProj_ = -1;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::vector<GuiRun> runs_;  // kept between frames: no allocation once warm
};

}  // namespace engine::window
