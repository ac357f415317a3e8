#include "engine/gui/painter/gui_gl.h"

#include <algorithm>
#include <cstddef>

namespace engine::window {

namespace {

const char* const kGuiVertex = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_proj;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_proj * vec4(a_pos, 0.0, 1.0);
}
)";

const char* const kGuiTexturedFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 fragColor;
void main() { fragColor = v_color * texture(u_texture, v_uv); }
)";

// The white pixel samples as exactly 1.0, so this gives the same colour without the fetch.
const char* const kGuiSolidFragment = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() { fragColor = v_color; }
)";

bool OnWhitePixel(const ImDrawVert& v, ImVec2 white) { return v.uv.x == white.x && v.uv.y == white.y; }

}  // namespace

void SplitGuiRuns(const ImDrawList& list, const ImDrawCmd& cmd, ImTextureID atlas, ImVec2 white,
                  std::vector<GuiRun>& out) {
  out.clear();
  const unsigned end = cmd.IdxOffset + cmd.ElemCount;
  const bool atlasCmd = cmd.TextureId == atlas;
  for (unsigned i = cmd.IdxOffset; i + 2 < end; i += 3) {
    bool solid = atlasCmd;
    for (unsigned k = 0; k < 3 && solid; ++k)
      solid = OnWhitePixel(list.VtxBuffer[static_cast<int>(cmd.VtxOffset + list.IdxBuffer[static_cast<int>(i + k)])], white);
    if (!out.empty() && out.back().solid == solid)
      out.back().count += 3;
    else
      out.push_back({i, 3, solid});
  }
}

bool GuiGl::Init(std::string* error, const std::string& programCacheDir) {
  Destroy();
  if (!textured_.Build(kGuiVertex, kGuiTexturedFragment, error, programCacheDir)) return false;
  if (!solid_.Build(kGuiVertex, kGuiSolidFragment, error, programCacheDir)) return false;
  texturedProj_ = textured_.Uniform("u_proj");
  solidProj_ = solid_.Uniform("u_proj");
  glUseProgram(textured_.Id());
  glUniform1i(textured_.Uniform("u_texture"), 0);
  glUseProgram(0);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  return true;
}

void GuiGl::Destroy() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  vao_ = vbo_ = ibo_ = 0;
  textured_.Destroy();
  solid_.Destroy();
}

void GuiGl::BindVertices(size_t first) {
  // Lists past 64k vertices restart their 16-bit indices at a vertex offset; WebGL has no base
  // vertex, so the attributes start there instead.
  const size_t base = first * sizeof(ImDrawVert);
  const auto at = [base](size_t field) { return reinterpret_cast<const void*>(base + field); };
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, uv)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, col)));
}

void GuiGl::Render(const ImDrawData& data, ImTextureID atlas, ImVec2 white) {
  const int fbw = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
  const int fbh = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
  if (fbw <= 0 || fbh <= 0 || data.TotalIdxCount == 0 || !vao_) return;

  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, fbw, fbh);
  glActiveTexture(GL_TEXTURE0);

  // Pixels with the top-left origin to clip space.
  const float l = data.DisplayPos.x, r = l + data.DisplaySize.x;
  const float t = data.DisplayPos.y, b = t + data.DisplaySize.y;
  const float proj[16] = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t), 0, 1};
  glUseProgram(solid_.Id());
  glUniformMatrix4fv(solidProj_, 1, GL_FALSE, proj);
  glUseProgram(textured_.Id());
  glUniformMatrix4fv(texturedProj_, 1, GL_FALSE, proj);
  GLuint program = textured_.Id();

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  for (int a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  const ImVec2 off = data.DisplayPos, scale = data.FramebufferScale;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                 list.VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                 list.IdxBuffer.Data, GL_STREAM_DRAW);
    size_t boundVertex = static_cast<size_t>(-1);
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;  // the game adds no callbacks
      const float x0 = std::max((cmd.ClipRect.x - off.x) * scale.x, 0.0f);
      const float y0 = std::max((cmd.ClipRect.y - off.y) * scale.y, 0.0f);
      const float x1 = std::min((cmd.ClipRect.z - off.x) * scale.x, static_cast<float>(fbw));
      const float y1 = std::min((cmd.ClipRect.w - off.y) * scale.y, static_cast<float>(fbh));
      if (x1 <= x0 || y1 <= y0) continue;
      glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(fbh) - y1), static_cast<GLsizei>(x1 - x0),
                static_cast<GLsizei>(y1 - y0));
      if (boundVertex != cmd.VtxOffset) BindVertices(boundVertex = cmd.VtxOffset);
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.TextureId)));
      SplitGuiRuns(list, cmd, atlas, white, runs_);
      for (const GuiRun& run : runs_) {
        const GLuint want = run.solid ? solid_.Id() : textured_.Id();
        if (program != want) glUseProgram(program = want);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count), indexType,
                       reinterpret_cast<const void*>(static_cast<size_t>(run.firstIndex) * sizeof(ImDrawIdx)));
      }
    }
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glUseProgram(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

}  // namespace engine::window
