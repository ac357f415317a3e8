// Draws ImGui's draw data with GL. Solid fills (every corner on the font atlas's white pixel) go
// through a program without a texture: under a software rasteriser the texture fetch is a large
// share of a GUI pixel's cost, and menus cover the screen with translucent panels.
//
// Each draw call costs the driver a state change and a flush of its own, so the frame is batched:
// stretches of triangles with the same state (program, texture, clip) merge into one draw unless
// something drawn between them overlaps, and the order is changed only between stretches that do
// not overlap, so blending gives the same picture as drawing in the lists' order.
#pragma once

#include <imgui.h>

#include <string>
#include <vector>

#include "engine/gfx/gl_program.h"
#include "engine/gui/painter/gui_boxes.h"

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

// One draw of a planned frame: `count` indices from `first` in GuiPlan::indices.
struct GuiBatch {
  ImTextureID texture = nullptr;  // null for solid fills
  bool solid = false;
  ImVec4 clip;  // ImGui units
  unsigned first = 0, count = 0;
};

// A frame's GUI as few draws: every list's vertices in one buffer, 32-bit indices into it.
struct GuiPlan {
  std::vector<ImDrawVert> vertices;
  std::vector<unsigned> indices;
  std::vector<GuiBatch> batches;

  // Scratch kept between frames: no allocation once warm.
  struct Piece {
    const ImDrawList* list;
    unsigned vertexBase;  // of the list in `vertices`, plus the command's vertex offset
    unsigned firstIndex, count;
    int key;     // index into keys
    int depth;   // layer it may move down to without passing anything it overlaps
    ImVec4 box;  // what it can cover: its vertices' bounds within its clip rectangle
  };
  std::vector<Piece> pieces;
  std::vector<GuiBatch> keys;  // distinct states (first and count unused)
  std::vector<int> order;
  std::vector<GuiRun> runs;
};

// Plans the frame's draws (see above). `atlas` and `white` tell solid fills as in SplitGuiRuns.
void PlanGuiBatches(const ImDrawData& data, ImTextureID atlas, ImVec2 white, GuiPlan& plan);

class GuiGl {
 public:
  GuiGl() = default;
  ~GuiGl() { Destroy(); }
  GuiGl(const GuiGl&) = delete;
  GuiGl& operator=(const GuiGl&) = delete;

  bool Init(std::string* error, const std::string& programCacheDir = {});  // needs the GL context current
  void Destroy();
  // Leaves blending, scissor, program and vertex array off/unbound, as the scene renderer expects.
  // `boxes`: the table of the frame's box quads (GuiBoxes::BoxTexture), when it has any.
  void Render(const ImDrawData& data, ImTextureID atlas, ImVec2 whitePixel, const GuiBoxes* boxes = nullptr);
  /// The draw calls the last Render made.
  int DrawCalls() const { return drawCalls_; }

 private:
  GlProgram textured_, solid_, box_;
  GLint texturedProj_ = -1, solidProj_ = -1, boxProj_ = -1, boxTable_ = -1;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GuiPlan plan_;  // kept between frames: no allocation once warm
  int drawCalls_ = 0;
};

}  // namespace engine::window
