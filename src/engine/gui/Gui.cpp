/*
 * Records each GUI call as a command holding the colour, matrix and owner in force, and answers
 * button calls at once from the frame's clicks. begin starts a pass by recycling the old commands
 * and publishing the zones noted since the previous one; beginHook then resets the drawing state
 * for each hook. The static GUI calls forward to the required World's recorder, so a colour,
 * matrix or skin set by one call shapes the calls after it until the next reset.
 */
#include "engine/gui/Gui.h"

#include "engine/core/World.h"

namespace engine {

void GuiRecorder::begin(int, int screenHeight, std::vector<Vector2> clicksTopLeft) {
  // Zones were noted in touch coordinates during the frame; the pass reports them top-left.
  zones_.swap(pendingZones_);
  pendingZones_.clear();
  // With a height of 800, a zone at y 100 and 50 high has its top edge at 150, so its top-left y
  // becomes 650.
  for (GuiZone& z : zones_) z.rect.y = static_cast<float>(screenHeight) - z.rect.yMax();
  // Last pass's commands become spares, last first, so the next pass takes them back in the same
  // order and a steady GUI refills the same strings: recording allocates nothing once warm.
  for (auto it = commands_.rbegin(); it != commands_.rend(); ++it) spare_.push_back(std::move(*it));
  commands_.clear();
  clicks_ = std::move(clicksTopLeft);
  beginHook();
}

void GuiRecorder::beginHook(std::string_view owner) {
  owner_ = owner;
  color_ = Color::white();
  matrix_ = Matrix4x4::identity();
  usingDefault_ = true;
}

// The returned reference holds only until the next add, since growing the list may move its
// commands.
GuiCommand& GuiRecorder::add(GuiCommand::Kind k, Rect r) {
  if (spare_.empty()) {
    commands_.emplace_back();
  } else {
    commands_.push_back(std::move(spare_.back()));
    spare_.pop_back();
  }
  // Every field set again; strings are assigned, not replaced, so they keep their storage.
  GuiCommand& c = commands_.back();
  c.kind = k;
  c.rect = r;
  c.text.clear();
  c.texture.name.clear();
  c.texCoords = {0, 0, 1, 1};
  c.hasTexCoords = false;
  c.scaleMode = ScaleMode::StretchToFill;
  static const GUIStyle kNoStyle;
  c.style = kNoStyle;  // a copy, so the background's name keeps its storage too
  c.color = color_;
  c.matrix = matrix_;
  c.pressed = false;
  c.owner = owner_;
  return c;
}

// Clicks are in screen space and r is in the space before the matrix, so each click goes back
// through the inverse: under a plain doubling, a click at (100, 40) tests (50, 20). Clicks are not
// used up, so one can press several overlapping buttons.
bool GuiRecorder::hit(Rect r) const {
  Matrix4x4 inv = matrix_.inverse();
  for (Vector2 p : clicks_) {
    Vector3 local = inv.MultiplyPoint3x4({p.x, p.y, 0});
    if (r.Contains({local.x, local.y})) return true;
  }
  return false;
}

bool GuiRecorder::buttonAt(Vector2 p) const {
  for (const GuiCommand& c : commands_) {
    if (c.kind != GuiCommand::Kind::Button) continue;
    // The command's own matrix is used because matrix_ holds whatever the last hook left.
    const Vector3 local = c.matrix.inverse().MultiplyPoint3x4({p.x, p.y, 0});
    if (c.rect.Contains({local.x, local.y})) return true;
  }
  return false;
}

void GuiRecorder::label(Rect r, std::string_view text, const GUIStyle* style) {
  GuiCommand& c = add(GuiCommand::Kind::Label, r);
  c.text = text;
  c.style = style ? *style : skin().label;
}

bool GuiRecorder::button(Rect r, std::string_view text, const Texture* tex, const GUIStyle* style) {
  GuiCommand& c = add(GuiCommand::Kind::Button, r);
  c.text = text;
  if (tex) c.texture = *tex;
  c.style = style ? *style : skin().button;
  // Tested under the same matrix_ that add stored, so the press matches where the button is
  // recorded.
  c.pressed = hit(r);
  return c.pressed;
}

void GuiRecorder::box(Rect r, std::string_view text, const GUIStyle* style) {
  GuiCommand& c = add(GuiCommand::Kind::Box, r);
  c.text = text;
  c.style = style ? *style : skin().box;
}

void GuiRecorder::texture(Rect r, const Texture& t, ScaleMode mode, const Rect* texCoords) {
  GuiCommand& c = add(GuiCommand::Kind::Texture, r);
  c.texture = t;
  c.scaleMode = mode;
  if (texCoords) {
    c.texCoords = *texCoords;
    c.hasTexCoords = true;
  }
}

void GuiRecorder::setColor(Color col) {
  // Set before add, so the Color command itself carries the new colour.
  color_ = col;
  add(GuiCommand::Kind::Color, {});
}

void GuiRecorder::setMatrix(const Matrix4x4& m) {
  matrix_ = m;
  add(GuiCommand::Kind::Matrix, {});
}

void GuiRecorder::setSkin(const GUISkin& s) {
  skin_ = s;
  usingDefault_ = false;
  // The command carries only the label style; other styles are taken from skin() as each control
  // is recorded.
  add(GuiCommand::Kind::Skin, {}).style = s.label;
}

void GuiRecorder::noteZone(const void* key, Rect r, std::string_view name, std::string_view owner) {
  // The first rect noted for a key wins until begin empties the pending list.
  for (const GuiZone& z : pendingZones_)
    if (z.key == key) return;
  pendingZones_.push_back({key, r, std::string(name), std::string(owner)});
}

std::vector<std::string> GuiRecorder::texts() const {
  std::vector<std::string> out;
  for (auto& c : commands_)
    if (c.kind == GuiCommand::Kind::Label || c.kind == GuiCommand::Kind::Button || c.kind == GuiCommand::Kind::Box)
      out.push_back(c.text);
  return out;
}

static GuiRecorder& rec() { return World::require().gui(); }

void GUI::Label(Rect r, std::string_view t) { rec().label(r, t, nullptr); }
void GUI::Label(Rect r, std::string_view t, const GUIStyle& s) { rec().label(r, t, &s); }
bool GUI::Button(Rect r, std::string_view t) { return rec().button(r, t, nullptr, nullptr); }
bool GUI::Button(Rect r, std::string_view t, const GUIStyle& s) { return rec().button(r, t, nullptr, &s); }
bool GUI::Button(Rect r, const Texture& tex) { return rec().button(r, "", &tex, nullptr); }
void GUI::Box(Rect r, std::string_view t) { rec().box(r, t, nullptr); }
void GUI::DrawTexture(Rect r, const Texture& tex, ScaleMode mode) { rec().texture(r, tex, mode, nullptr); }
void GUI::DrawTextureWithTexCoords(Rect r, const Texture& tex, Rect tc) { rec().texture(r, tex, ScaleMode::StretchToFill, &tc); }
Color GUI::color() { return rec().color(); }
void GUI::setColor(Color c) { rec().setColor(c); }
Matrix4x4 GUI::matrix() { return rec().matrix(); }
void GUI::setMatrix(const Matrix4x4& m) { rec().setMatrix(m); }
GUISkin& GUI::skin() { return rec().skin(); }
void GUI::setSkin(const GUISkin& s) { rec().setSkin(s); }

void GUIUtility::RotateAroundPivot(float angle, Vector2 pivot) {
  // In y-down GUI space a positive angle turns clockwise on screen.
  Matrix4x4 m = Matrix4x4::Translate({pivot.x, pivot.y, 0}) *
                Matrix4x4::TRS({}, Quaternion::AngleAxis(angle, Vector3::forward()), Vector3::one()) *
                Matrix4x4::Translate({-pivot.x, -pivot.y, 0});
  // The new turn goes on the left, so it acts after the matrix already in force, and the pivot is
  // read in the space that matrix maps into.
  GUI::setMatrix(m * GUI::matrix());
}

void GUIUtility::ScaleAroundPivot(Vector2 scale, Vector2 pivot) {
  Matrix4x4 m = Matrix4x4::Translate({pivot.x, pivot.y, 0}) *
                Matrix4x4::TRS({}, Quaternion::identity(), {scale.x, scale.y, 1}) *
                Matrix4x4::Translate({-pivot.x, -pivot.y, 0});
  // From an identity matrix, scale 2 about pivot x 100 sends x 110 to 120 and leaves 100 in place.
  GUI::setMatrix(m * GUI::matrix());
}

}  // namespace engine
