/*
 * Draws ImGui's lists with three programs: textured, solid colour and rounded box. PlanGuiBatches
 * copies the vertices, cuts each command into runs through SplitGuiRuns, and reorders those runs
 * so that equal states meet, without changing which of two overlapping shapes is on top. Render
 * uploads the planned vertices and indices once, then issues a draw per batch, changing program
 * and texture only when needed. Init must have succeeded before Render draws anything. The plan's
 * vectors are kept between frames, so their storage is reused.
 */
#include "engine/gui/painter/gui_gl.h"

#include <algorithm>
#include <cfloat>
#include <cstddef>

namespace engine::window {

namespace {

// Shared by the textured and solid programs, so both read the same vertex layout and one vertex
// array serves them.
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

// A box quad (see gui_boxes.h): its colour bytes name its row of the table. Distances are in the
// units the box was laid out in (device pixels), as ImGui's fringes are, whatever moved it after.
const char* const kGuiBoxVertex = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_proj;
uniform vec4 u_boxes[192];
out vec2 v_local;
flat out vec4 v_shape;
flat out vec4 v_fill;
flat out vec4 v_line;
flat out float v_thickness;
void main() {
  int i = 3 * (int(a_color.r * 255.0 + 0.5) + 256 * int(a_color.g * 255.0 + 0.5));
  vec4 box = u_boxes[i];
  float smaller = min(box.x, box.y);
  // Corner radii as ImGui clamps them: the fill's to the box, the outline's to its centre line,
  // half a pixel inside the edge. An outline is at least a pixel wide.
  v_shape = vec4(box.xy, max(min(box.z, smaller - 1.0), 0.0), max(min(box.z, smaller - 1.5), 0.0));
  v_fill = u_boxes[i + 1];
  v_line = u_boxes[i + 2];
  v_line.a = box.w > 0.0 ? v_line.a : 0.0;
  v_local = a_uv;
  gl_Position = u_proj * vec4(a_pos, 0.0, 1.0);
  v_thickness = max(box.w, 1.0);
}
)";

// boxDistance is negative inside the box, zero on its edge and positive outside. The fill's
// coverage is 1 from half a pixel inside, 0.5 on the edge and 0 from half a pixel outside. For an
// outline 2 wide the coverage is full up to 0.5 from its centre line and gone at 1.5. The mixed
// colour is divided by the combined alpha because blending multiplies by alpha again, and the
// small floor avoids a division by zero where nothing is covered.
const char* const kGuiBoxFragment = R"(
in vec2 v_local;
flat in vec4 v_shape;  // half width, half height, the fill's and the outline's corner radius
flat in vec4 v_fill;
flat in vec4 v_line;
flat in float v_thickness;
out vec4 fragColor;
float boxDistance(vec2 p, vec2 size, float r) {
  vec2 q = abs(p) - size + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  float fill = v_fill.a * clamp(0.5 - boxDistance(v_local, v_shape.xy, v_shape.z), 0.0, 1.0);
  float d = abs(boxDistance(v_local, v_shape.xy - 0.5, v_shape.w));
  float line = v_line.a * clamp(0.5 * (v_thickness + 1.0) - d, 0.0, 1.0);
  float a = line + fill * (1.0 - line);
  vec3 rgb = (v_line.rgb * line + v_fill.rgb * fill * (1.0 - line)) / max(a, 1e-6);
  fragColor = vec4(rgb, a);
}
)";

// Exact comparison works because ImGui copies the white pixel's coordinates unchanged into the
// vertices of its untextured shapes.
bool OnWhitePixel(const ImDrawVert& v, ImVec2 white) { return v.uv.x == white.x && v.uv.y == white.y; }

}  // namespace

// Cuts one command into runs of triangles that need the texture and runs that don't. A triangle is
// solid only if the command uses the atlas and all three corners sit on the white pixel. Two solid
// triangles followed by a glyph's two give a run of 6 solid indices and a run of 6 textured ones.
// The runs keep the command's order and replace whatever the output held.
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

namespace {

// The clip rectangle is part of the state because it becomes the scissor, which cannot change
// within a draw. The first index and count are left out, as they differ from batch to batch.
bool SameState(const GuiBatch& a, const GuiBatch& b) {
  return a.solid == b.solid && a.texture == b.texture && a.clip.x == b.clip.x && a.clip.y == b.clip.y &&
         a.clip.z == b.clip.z && a.clip.w == b.clip.w;
}

// Strict comparisons, so boxes that merely share an edge do not overlap and can stay on one layer.
bool Overlap(const ImVec4& a, const ImVec4& b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }

}  // namespace

// Works in four steps: collect the pieces, give each a layer, order the pieces within and across
// layers, and write the indices. Two buttons side by side, recorded as box, text, box, text, get
// layers 0, 1, 0, 1, so with one clip and one texture per kind they take two draws instead of
// four.
void PlanGuiBatches(const ImDrawData& data, ImTextureID atlas, ImVec2 white, GuiPlan& plan) {
  plan.vertices.clear();
  plan.indices.clear();
  plan.batches.clear();
  plan.pieces.clear();
  plan.keys.clear();
  // The pieces: runs of one state, with the rectangle each can touch.
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    // Lists are joined into one vertex array, so a list's indices need the number of vertices
    // before it. Vertices of skipped commands are copied too, which keeps these offsets valid.
    const auto base = static_cast<unsigned>(plan.vertices.size());
    plan.vertices.insert(plan.vertices.end(), list.VtxBuffer.Data, list.VtxBuffer.Data + list.VtxBuffer.Size);
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;  // the game adds no callbacks
      const ImVec4 clip = cmd.ClipRect;
      if (clip.z <= clip.x || clip.w <= clip.y) continue;
      SplitGuiRuns(list, cmd, atlas, white, plan.runs);
      for (const GuiRun& run : plan.runs) {
        // Starts inside out, so the first vertex sets all four sides.
        ImVec4 box{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
        for (unsigned i = run.firstIndex; i < run.firstIndex + run.count; ++i) {
          const ImVec2 p = list.VtxBuffer[static_cast<int>(cmd.VtxOffset + list.IdxBuffer[static_cast<int>(i)])].pos;
          box = {std::min(box.x, p.x), std::min(box.y, p.y), std::max(box.z, p.x), std::max(box.w, p.y)};
        }
        // Cutting the bounds to the clip rectangle keeps hidden parts from counting as overlaps
        // and forcing extra layers.
        box = {std::max(box.x, clip.x), std::max(box.y, clip.y), std::min(box.z, clip.z), std::min(box.w, clip.w)};
        if (box.z <= box.x || box.w <= box.y) continue;  // wholly clipped or without area: draws nothing
        // Solid runs drop their texture from the state, so they can join whichever command they
        // came from, provided the clip matches.
        GuiBatch state{run.solid ? nullptr : cmd.TextureId, run.solid, clip, 0, 0};
        int key = 0;
        // The key is the state's position in a list of distinct states, found by a linear search,
        // so later steps compare one integer instead of a whole state.
        while (key < static_cast<int>(plan.keys.size()) && !SameState(plan.keys[static_cast<size_t>(key)], state))
          ++key;
        if (key == static_cast<int>(plan.keys.size())) plan.keys.push_back(state);
        plan.pieces.push_back({&list, base + cmd.VtxOffset, run.firstIndex, run.count, key, 0, box});
      }
    }
  }
  // A piece goes on the lowest layer above everything earlier that it overlaps: the same layer as
  // an overlapped piece of its own state (one draw keeps their order), the next one up otherwise.
  // Pieces on one layer with different states never overlap, so their order does not matter.
  const size_t count = plan.pieces.size();
  // Earlier pieces have their final depth by the time a later one looks at them, so one pass in
  // recording order is enough. The cost grows with the square of the number of pieces.
  for (size_t i = 0; i < count; ++i) {
    GuiPlan::Piece& p = plan.pieces[i];
    for (size_t j = 0; j < i; ++j) {
      const GuiPlan::Piece& q = plan.pieces[j];
      if (Overlap(p.box, q.box)) p.depth = std::max(p.depth, q.depth + (q.key == p.key ? 0 : 1));
    }
  }
  plan.order.resize(count);
  for (size_t i = 0; i < count; ++i) plan.order[i] = static_cast<int>(i);
  const auto& pieces = plan.pieces;
  // Sorts by layer, then state, then recording order. The last rule matters for overlapping pieces
  // of one state, which share a layer and must still be drawn oldest first.
  std::sort(plan.order.begin(), plan.order.end(), [&pieces](int a, int b) {
    const GuiPlan::Piece &pa = pieces[static_cast<size_t>(a)], &pb = pieces[static_cast<size_t>(b)];
    if (pa.depth != pb.depth) return pa.depth < pb.depth;
    if (pa.key != pb.key) return pa.key < pb.key;
    return a < b;
  });
  // Each layer starts with the state the layer below ended with, and ends with one the layer above
  // has, so neighbouring layers join in one draw.
  const auto depthAt = [&](size_t k) { return pieces[static_cast<size_t>(plan.order[k])].depth; };
  const auto keyAt = [&](size_t k) { return pieces[static_cast<size_t>(plan.order[k])].key; };
  int lastKey = -1;
  for (size_t s = 0; s < count;) {
    size_t e = s;
    while (e < count && depthAt(e) == depthAt(s)) ++e;
    const auto first = plan.order.begin() + static_cast<long>(s), last = plan.order.begin() + static_cast<long>(e);
    // Pieces that continue the previous layer's last state move to the front. The partition is
    // stable, so pieces of one state keep their recording order.
    const auto rest = std::stable_partition(
        first, last, [&pieces, lastKey](int i) { return pieces[static_cast<size_t>(i)].key == lastKey; });
    // Looks for a state that the next layer also has, among the pieces not already moved to the
    // front, and puts it last here. If layer 0 holds states A and B and layer 1 holds A and C,
    // layer 0 becomes B, A and layer 1 starts with A, which saves a draw. With no shared state, or
    // no next layer, the order stays as it is.
    int tail = -1;
    for (size_t k = e; k < count && depthAt(k) == depthAt(e) && tail < 0; ++k)
      if (std::any_of(rest, last, [&pieces, &plan, k](int i) {
            return pieces[static_cast<size_t>(i)].key == pieces[static_cast<size_t>(plan.order[k])].key;
          }))
        tail = keyAt(k);
    if (tail >= 0)
      std::stable_partition(rest, last, [&pieces, tail](int i) { return pieces[static_cast<size_t>(i)].key != tail; });
    lastKey = keyAt(e - 1);
    s = e;
  }
  // No piece has key -1, so the first one always opens a batch. Later pieces extend it until the
  // state changes, across layers as well.
  int batchKey = -1;
  for (int i : plan.order) {
    const GuiPlan::Piece& p = pieces[static_cast<size_t>(i)];
    if (p.key != batchKey) {
      GuiBatch b = plan.keys[static_cast<size_t>(p.key)];
      b.first = static_cast<unsigned>(plan.indices.size());
      plan.batches.push_back(b);
      batchKey = p.key;
    }
    // Turns list-local indices into positions in the joined array: index 3 of a list whose
    // vertices start at 100 becomes 103. This is why the index buffer holds full unsigned
    // integers.
    for (unsigned k = p.firstIndex; k < p.firstIndex + p.count; ++k)
      plan.indices.push_back(p.vertexBase + p.list->IdxBuffer[static_cast<int>(k)]);
    plan.batches.back().count += p.count;
  }
}

// Starts from a clean slate, so it can be called again. The buffers are made only after all three
// programs build, so a failure leaves the vertex array at 0 and Render returns early.
bool GuiGl::Init(std::string* error, const std::string& programCacheDir) {
  Destroy();
  if (!textured_.Build(kGuiVertex, kGuiTexturedFragment, error, programCacheDir)) return false;
  if (!solid_.Build(kGuiVertex, kGuiSolidFragment, error, programCacheDir)) return false;
  if (!box_.Build(kGuiBoxVertex, kGuiBoxFragment, error, programCacheDir)) return false;
  texturedProj_ = textured_.Uniform("u_proj");
  solidProj_ = solid_.Uniform("u_proj");
  boxProj_ = box_.Uniform("u_proj");
  boxTable_ = box_.Uniform("u_boxes");
  // The sampler's unit is stored in the program, so setting it once here is enough; Render binds
  // its textures on that unit.
  glUseProgram(textured_.Id());
  glUniform1i(textured_.Uniform("u_texture"), 0);
  glUseProgram(0);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  return true;
}

// Resets the names to 0, so a second call deletes no buffer twice and Render knows there is
// nothing to draw with.
void GuiGl::Destroy() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  vao_ = vbo_ = ibo_ = 0;
  textured_.Destroy();
  solid_.Destroy();
  box_.Destroy();
}

// Sets the GL state it needs itself. On leaving it turns off blending and the scissor test and
// unbinds its program and vertex array; the viewport, and depth testing and culling being off,
// stay as set here, so later passes must set their own.
void GuiGl::Render(const ImDrawData& data, ImTextureID atlas, ImVec2 white, const GuiBoxes* boxes) {
  drawCalls_ = 0;
  const int fbw = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
  const int fbh = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
  if (fbw <= 0 || fbh <= 0 || data.TotalIdxCount == 0 || !vao_) return;
  PlanGuiBatches(data, atlas, white, plan_);
  if (plan_.batches.empty()) return;

  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Colour blends by source alpha, while the alpha channel adds coverage with factor one, so a
  // half-transparent shape over an opaque pixel leaves it opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, fbw, fbh);
  glActiveTexture(GL_TEXTURE0);

  // Pixels with the top-left origin to clip space.
  const float l = data.DisplayPos.x, r = l + data.DisplaySize.x;
  const float t = data.DisplayPos.y, b = t + data.DisplaySize.y;
  // The y scale is negative because t is the smaller value: with a display starting at 0, y 0 maps
  // to 1, the top of clip space, and y at the full height maps to -1.
  const float proj[16] = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t), 0, 1};
  glUseProgram(solid_.Id());
  glUniformMatrix4fv(solidProj_, 1, GL_FALSE, proj);
  if (boxes && boxes->Count() > 0) {
    glUseProgram(box_.Id());
    glUniformMatrix4fv(boxProj_, 1, GL_FALSE, proj);
    // Each box takes three vec4 entries, so the largest table of 64 boxes fills the shader's 192
    // exactly. The upload happens once per frame, before the draws that index it.
    glUniform4fv(boxTable_, boxes->Count() * 3, boxes->Table());
  }
  glUseProgram(textured_.Id());
  glUniformMatrix4fv(texturedProj_, 1, GL_FALSE, proj);
  GLuint program = textured_.Id();

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The index buffer binding belongs to the vertex array, so the vertex array has to be bound
  // first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  for (int a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan_.vertices.size() * sizeof(ImDrawVert)),
               plan_.vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan_.indices.size() * sizeof(unsigned)),
               plan_.indices.data(), GL_STREAM_DRAW);
  const auto at = [](size_t field) { return reinterpret_cast<const void*>(field); };
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, uv)));
  // Normalised bytes reach the shader as 0 to 1. The box shader multiplies by 255 and rounds to
  // get its index back, so byte 5 selects the entries from 15 on.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, col)));
  const ImVec2 off = data.DisplayPos, scale = data.FramebufferScale;
  GLuint texture = 0;
  for (const GuiBatch& batch : plan_.batches) {
    // The clip rectangle goes from ImGui's units to framebuffer pixels and is cut to the
    // framebuffer, as the painter's clip reaches far beyond the screen and a scissor size must not
    // be negative.
    const float x0 = std::max((batch.clip.x - off.x) * scale.x, 0.0f);
    const float y0 = std::max((batch.clip.y - off.y) * scale.y, 0.0f);
    const float x1 = std::min((batch.clip.z - off.x) * scale.x, static_cast<float>(fbw));
    const float y1 = std::min((batch.clip.w - off.y) * scale.y, static_cast<float>(fbh));
    if (x1 <= x0 || y1 <= y0) continue;
    // GL counts scissor rows from the bottom. In a framebuffer 600 high, a clip from y 20 to 120
    // starts at row 480 and is 100 high.
    glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(fbh) - y1), static_cast<GLsizei>(x1 - x0),
              static_cast<GLsizei>(y1 - y0));
    // The box marker is not a GL texture name, so it must be recognised before the texture is
    // bound.
    const bool box = batch.texture == GuiBoxes::BoxTexture();
    if (box && (!boxes || boxes->Count() == 0)) continue;  // quads without their table: nothing to draw
    const GLuint want = box ? box_.Id() : batch.solid ? solid_.Id() : textured_.Id();
    if (program != want) glUseProgram(program = want);
    const auto id = static_cast<GLuint>(reinterpret_cast<intptr_t>(batch.texture));
    if (!batch.solid && !box && texture != id) glBindTexture(GL_TEXTURE_2D, texture = id);
    // The batch's first index is a position in the joined index buffer, and GL wants it as a byte
    // offset.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(batch.first) * sizeof(unsigned)));
    ++drawCalls_;
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glUseProgram(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

}  // namespace engine::window
