/*
 * Turns widgets and recorded GUI commands into ImGui vertices in two steps. Draw stores the list,
 * scale, screen and pointer for the frame, and the drawing methods lay shapes out in device pixels
 * from those fields. Before each widget or command the caller notes the vertex count, and
 * afterwards Finish rewrites the positions from that mark on. Shapes must therefore be appended
 * between the mark and Finish, or they stay unscaled and unturned. Drawing order is widgets, then
 * the command record, then overlay widgets.
 */
#include "engine/gui/painter/gui_draw.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UiWidgets.h"
#include "engine/gfx/gpu_textures.h"
#include "engine/gui/painter/gui_context.h"
#include "engine/gui/GuiLayout.h"

namespace engine::window {

namespace {

// Clamps before rounding because IM_COL32 packs the channels by shifting, so a value above 255 or
// below 0 would spill into its neighbours. 0.5 becomes 127.5 and rounds to 128.
ImU32 ToU32(engine::Color c) {
  auto ch = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

engine::Color Times(engine::Color a, engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

ImTextureID TexId(unsigned id) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id)); }

// Compares with a small tolerance, so a matrix that came back to identity through float arithmetic
// still lets Finish skip the turn.
bool IsIdentity(const engine::Matrix4x4& m) {
  const engine::Matrix4x4 id;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (std::fabs(m.m[c][r] - id.m[c][r]) > 1e-6f) return false;
  return true;
}

// Half-open on the right and bottom edges, so two rectangles that share an edge never both contain
// the pointer.
bool Inside(engine::Rect r, engine::Vector2 p) { return p.x >= r.x && p.x < r.xMax() && p.y >= r.y && p.y < r.yMax(); }

}  // namespace

// Reads the anchor's number as a 3 by 3 grid, column from the remainder and row from the quotient.
// Anchor 5 is column 2, row 1: text of 60x20 in a 100x40 rectangle lands 40 right and 10 down.
// Text larger than the rectangle gives a negative offset and sticks out on the side away from the
// anchor, or on both sides when centred.
engine::Vector2 GuiPainter::Align(engine::Rect r, engine::Vector2 size, engine::TextAnchor a) {
  int i = static_cast<int>(a);
  float h = static_cast<float>(i % 3) * 0.5f;  // left, centre, right
  float v = static_cast<float>(i / 3) * 0.5f;  // upper, middle, lower
  return {r.x + (r.width - size.x) * h, r.y + (r.height - size.y) * v};
}

// Explicit texture coordinates win over the scale mode. A texture or rectangle without area keeps
// the full rectangle and the whole image, which also avoids dividing by zero below. A mode other
// than the two handled here stretches the image over the rectangle.
GuiPainter::Placement GuiPainter::Place(const engine::GuiCommand& c, int tw, int th) {
  Placement p{c.rect, {0, 0}, {1, 1}};
  if (c.hasTexCoords) {
    // Texture coordinates have v up from the image's bottom; ImGui's v runs down from its top.
    const engine::Rect& t = c.texCoords;
    // The top edge in ImGui's terms is the far end of the v range: y 0.5 with height 0.5, the
    // upper half of the image, becomes v 0 to 0.5.
    p.uv0 = {t.x, 1.0f - (t.y + t.height)};
    p.uv1 = {t.x + t.width, 1.0f - t.y};
    return p;
  }
  if (tw <= 0 || th <= 0 || c.rect.width <= 0 || c.rect.height <= 0) return p;
  float sx = c.rect.width / static_cast<float>(tw), sy = c.rect.height / static_cast<float>(th);
  if (c.scaleMode == engine::ScaleMode::ScaleToFit) {
    // The smaller ratio keeps the whole image visible. A 200x100 texture in a 100x100 rectangle
    // has ratios 0.5 and 1, so it is drawn 100x50, 25 pixels down.
    float s = std::min(sx, sy);
    float w = static_cast<float>(tw) * s, h = static_cast<float>(th) * s;
    p.rect = {c.rect.x + (c.rect.width - w) / 2, c.rect.y + (c.rect.height - h) / 2, w, h};
  } else if (c.scaleMode == engine::ScaleMode::ScaleAndCrop) {
    // The larger ratio covers the rectangle, and the surplus is cut by narrowing the texture
    // coordinates instead of the quad. The same 200x100 texture in 100x100 gives fx 0.5, so u runs
    // from 0.25 to 0.75 and v from 0 to 1.
    float s = std::max(sx, sy);
    float fx = c.rect.width / (static_cast<float>(tw) * s), fy = c.rect.height / (static_cast<float>(th) * s);
    p.uv0 = {(1 - fx) / 2, (1 - fy) / 2};
    p.uv1 = {(1 + fx) / 2, (1 + fy) / 2};
  }
  return p;
}

// Changes positions only. Texture coordinates and colours stay as they are, which the box quads
// rely on, since those carry their local position and table index there.
void GuiPainter::Finish(int first, const engine::Matrix4x4* logicalMatrix) {
  // The drawing matrix and the pixel-to-ImGui scale apply to every vertex the command made, so
  // rotated labels and textures turn as one piece. The GUI pass's matrix works on logical pixels;
  // the vertices are device pixels, so it applies between the two mappings.
  bool turn = logicalMatrix && !IsIdentity(*logicalMatrix);
  engine::Matrix4x4 dev;
  if (turn) dev = engine::gui::deviceMatrix(*logicalMatrix, *screen_);
  const engine::Matrix4x4* m = &dev;
  if (!turn && scale_ == 1.0f) return;
  for (int i = first; i < dl_->VtxBuffer.Size; ++i) {
    ImVec2& p = dl_->VtxBuffer[i].pos;
    // Both source coordinates are needed for each result, so the new pair is built aside and
    // written once at the end. Only the x and y rows are used, so the turn stays in the plane.
    float x = p.x, y = p.y;
    if (turn) {
      x = m->at(0, 0) * p.x + m->at(0, 1) * p.y + m->at(0, 3);
      y = m->at(1, 0) * p.x + m->at(1, 1) * p.y + m->at(1, 3);
    }
    p = {x * scale_, y * scale_};
  }
}

void GuiPainter::Text(engine::Rect r, const std::string& text, float size, engine::TextAnchor anchor,
                      engine::Color color, bool wrap) {
  if (text.empty() || size <= 0) return;
  ImFont* font = gui_.FontFor(size);
  if (!font) return;
  // ImGui takes a wrap width of 0 as no wrapping, so a wrapped text in a rectangle of no width is
  // held at 1 pixel instead of turning into a single long line.
  float wrapWidth = wrap ? std::max(r.width, 1.0f) : 0.0f;
  ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, wrapWidth, text.c_str());
  engine::Vector2 at = Align(r, {ts.x, ts.y}, anchor);
  // A soft shadow keeps white HUD text readable against a bright sky.
  engine::Color shadow{0, 0, 0, 0.55f * color.a};
  // The shadow's offset grows with the text, 2 pixels at size 36, and never drops below one pixel.
  // It is added first so that the text covers it, and it fades with the text's own alpha.
  float off = std::max(1.0f, size / 18.0f);
  dl_->AddText(font, size, {at.x + off, at.y + off}, ToU32(shadow), text.c_str(), nullptr, wrapWidth);
  dl_->AddText(font, size, {at.x, at.y}, ToU32(color), text.c_str(), nullptr, wrapWidth);
}

// Emits vertices in device pixels without the command's matrix; Draw calls Finish right after to
// apply it.
void GuiPainter::DrawCommand(const engine::GuiCommand& c) {
  using K = engine::GuiCommand::Kind;
  // Laid out in device pixels, so text is rasterised at the size it shows.
  const float k = screen_->scale;
  const engine::Rect r = screen_->toDevice(c.rect);
  const float fontPx = engine::gui::fontPx(c.style, *screen_);
  const ImVec2 a{r.x, r.y}, b{r.xMax(), r.yMax()};
  switch (c.kind) {
    case K::Label:
      Text(r, c.text, fontPx, c.style.alignment, Times(c.style.textColor, c.color), c.style.wordWrap);
      break;
    case K::Box:
      gui_.RoundBox(*dl_, a, b, ToU32(Times({0.05f, 0.06f, 0.08f, 0.55f}, c.color)), 4.0f * k);
      Text({r.x + 4 * k, r.y + 4 * k, r.width - 8 * k, r.height - 8 * k}, c.text, fontPx, c.style.alignment,
           Times(c.style.textColor, c.color), c.style.wordWrap);
      break;
    case K::Button: {
      bool hover = Inside(r, pointer_.position);
      bool held = hover && pointer_.down;
      // The pressed state recorded in the command counts as held even when the pointer test here
      // says otherwise.
      engine::Color fill = c.pressed || held ? engine::Color{0.32f, 0.38f, 0.48f, 0.92f}
                           : hover           ? engine::Color{0.20f, 0.24f, 0.31f, 0.86f}
                                             : engine::Color{0.11f, 0.13f, 0.17f, 0.78f};
      // A background that is unset or gives no texture id falls back to the shaded box. With a
      // background image the fill above is unused, and only the GUI colour tints it.
      GpuTexture bg = c.style.background ? textures_.Get(c.style.background.name) : GpuTexture{};
      if (bg.id)
        dl_->AddImage(TexId(bg.id), a, b, {0, 0}, {1, 1}, ToU32(c.color));
      else {
        gui_.RoundBox(*dl_, a, b, ToU32(Times(fill, c.color)), 6.0f * k, ToU32(Times({1, 1, 1, 0.28f}, c.color)), 1.5f * k);
      }
      if (c.texture) {
        GpuTexture t = textures_.Get(c.texture.name);
        if (t.id) {
          // Place reads the rectangle and scale mode from a command, so a copy carries the inset
          // rectangle and the forced fit. The icon goes over the background and under the text.
          engine::GuiCommand fit = c;
          fit.scaleMode = engine::ScaleMode::ScaleToFit;
          fit.rect = {r.x + 4 * k, r.y + 4 * k, r.width - 8 * k, r.height - 8 * k};
          Placement p = Place(fit, t.width, t.height);
          dl_->AddImage(TexId(t.id), {p.rect.x, p.rect.y}, {p.rect.xMax(), p.rect.yMax()}, {p.uv0.x, p.uv0.y},
                        {p.uv1.x, p.uv1.y}, ToU32(c.color));
        }
      }
      Text(r, c.text, fontPx, c.style.alignment, Times(c.style.textColor, c.color), c.style.wordWrap);
      break;
    }
    case K::Texture: {
      GpuTexture t = textures_.Get(c.texture.name);
      if (!t.id) break;  // an unknown texture draws nothing, as a missing one would
      // The copy replaces the logical rectangle with the device one, since Place returns its
      // result in the units it is given.
      engine::GuiCommand dev = c;
      dev.rect = r;
      Placement p = Place(dev, t.width, t.height);
      dl_->AddImage(TexId(t.id), {p.rect.x, p.rect.y}, {p.rect.xMax(), p.rect.yMax()}, {p.uv0.x, p.uv0.y},
                    {p.uv1.x, p.uv1.y}, ToU32(c.color));
      break;
    }
    case K::Color:
    case K::Matrix:
    case K::Skin:
      break;  // every drawing command carries the colour, matrix and style in force
  }
}

void GuiPainter::DrawWidgets(engine::World& world, bool overlay) {
  const engine::ScreenState& screen = world.screen;
  const float k = engine::ui::canvasScale(screen);
  for (engine::GameObject* g : engine::ui::drawOrder(world)) {
    if (!g->activeInHierarchy() || g->destroyPending()) continue;
    // Draw calls this twice, and this test puts each object in exactly one of the two passes.
    if ((g->layer == engine::GameObject::kOverlayLayer) != overlay) continue;
    for (const auto& comp : g->components()) {
      auto* w = dynamic_cast<engine::UIWidget*>(comp.get());
      if (!w || !w->enabled || w->destroyPending()) continue;
      engine::Rect r = w->screenRect(screen);
      const ImVec2 a{r.x, r.y}, b{r.xMax(), r.yMax()};
      int first = dl_->VtxBuffer.Size;
      if (auto* t = dynamic_cast<engine::UIText*>(w)) {
        // The clamp keeps a stray alignment number within the nine anchors that Align can split
        // into column and row.
        Text(r, t->text, engine::ui::textFontPx(*t, screen), static_cast<engine::TextAnchor>(std::clamp(t->alignment, 0, 8)), t->color, true);
      } else if (auto* s = dynamic_cast<engine::UISlider*>(w)) {
        float span = s->maxValue - s->minValue;
        // A slider with equal limits shows empty instead of dividing by zero. Value 3 between 2
        // and 6 gives 0.25, and values outside the limits stop at the ends.
        float f = span != 0 ? std::clamp((s->value - s->minValue) / span, 0.0f, 1.0f) : 0.0f;
        float round = std::min(r.height * 0.5f, 8.0f * k);
        gui_.RoundBox(*dl_, a, b, IM_COL32(0, 0, 0, 130), round);
        if (f > 0) gui_.RoundBox(*dl_, a, {r.x + r.width * f, b.y}, ToU32(s->color), round);
        // The outline comes last, with a transparent fill, so the coloured part of the bar cannot
        // cover it.
        gui_.RoundBox(*dl_, a, b, 0, round, IM_COL32(255, 255, 255, 70), std::max(1.0f, k));
      } else if (auto* img = dynamic_cast<engine::UIImage*>(w)) {
        float f = std::clamp(img->fillAmount, 0.0f, 1.0f);
        GpuTexture t = img->sprite ? textures_.Get(img->sprite.name) : GpuTexture{};
        // Position and texture coordinate are cut by the same fraction, so a partly filled image
        // is revealed from the left and not squeezed: 0.25 draws the left quarter of the rectangle
        // with the left quarter of the sprite.
        ImVec2 end{r.x + r.width * f, b.y};
        if (t.id)
          dl_->AddImage(TexId(t.id), a, end, {0, 0}, {f, 1}, ToU32(img->color));
        else
          dl_->AddRectFilled(a, end, ToU32(img->color));  // an image without a sprite is a plain panel
      } else if (auto* btn = dynamic_cast<engine::UIButton*>(w)) {
        bool hover = Inside(r, pointer_.position) && btn->interactable;
        engine::Color base = btn->color;
        float k = !btn->interactable ? 0.5f : (hover && pointer_.down) ? 0.75f : hover ? 1.0f : 0.88f;
        engine::Color fill{base.r * k, base.g * k, base.b * k, base.a};
        float round = std::min(r.height * 0.25f, 12.0f * k);
        gui_.RoundBox(*dl_, a, b, ToU32(fill), round, IM_COL32(0, 0, 0, 90), std::max(1.0f, 2.0f * k));
        // A weighted brightness of the shaded fill picks dark ink on light buttons and white on
        // dark ones. A white button at rest is shaded to 0.88, above the 0.55 limit, so its text
        // is dark.
        float lum = 0.3f * fill.r + 0.55f * fill.g + 0.15f * fill.b;
        engine::Color ink = lum > 0.55f ? engine::Color{0.1f, 0.1f, 0.12f, 1} : engine::Color::white();
        Text(r, btn->text, engine::ui::buttonFontPx(r.height, r.width, btn->text), engine::TextAnchor::MiddleCenter, ink, false);
      }
      // Widget rectangles are already in screen pixels and have no matrix, so only the scale to
      // ImGui's units is applied.
      Finish(first, nullptr);
    }
  }
}

// The list, screen and pointer stored here serve the methods called below, so those must not run
// outside this call.
void GuiPainter::Draw(engine::World& world, float pixelScale, Pointer pointer) {
  dl_ = ImGui::GetForegroundDrawList();
  scale_ = pixelScale;
  screen_ = &world.screen;
  pointer_ = pointer;
  // Lay out in pixels and scale afterwards, so ImGui's own clipping must not cut anything first.
  dl_->PushClipRect({-1e5f, -1e5f}, {1e5f, 1e5f}, false);
  DrawWidgets(world, false);
  for (const engine::GuiCommand& c : world.gui().commands()) {
    // Each command carries its own matrix, so its vertices are finished before the next command
    // adds more.
    int first = dl_->VtxBuffer.Size;
    DrawCommand(c);
    Finish(first, &c.matrix);
  }
  DrawWidgets(world, true);  // ads sit in front of the game, its GUI pass included
  dl_->PopClipRect();
  dl_ = nullptr;
}

}  // namespace engine::window
