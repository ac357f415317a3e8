/*
 * Places the square once per frame tick and draws from that stored corner at each GUI pass. Update
 * also supplies the default map centre and a positive Scale, which the drawing code divides by.
 * Blips go down first, then the background, then the centre marker, with rotations about the
 * middle of the square applied in between. World x runs right and world z runs up the map.
 */
#include "hud/RadarSystem.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/core/Registry.h"
#include "engine/gui/Gui.h"

namespace Tolmcomponent {

using engine::Vector2;
using engine::Vector3;

void RadarSystem::Reflect(engine::Fields<RadarSystem>& f) {
  f.Field("Size", &RadarSystem::Size);
  f.Field("Distance", &RadarSystem::Distance);
  f.Field("Alpha", &RadarSystem::Alpha);
  f.Field("Navtexture", &RadarSystem::Navtexture);
  f.Field("EnemyTag", &RadarSystem::EnemyTag);
  f.Field("NavCompass", &RadarSystem::NavCompass);
  f.Field("NavBG", &RadarSystem::NavBG);
  f.Field("PositionOffset", &RadarSystem::PositionOffset);
  f.Field("Scale", &RadarSystem::Scale);
  f.Field("PositionAlignment", &RadarSystem::PositionAlignment);
  f.Field("MapRotation", &RadarSystem::MapRotation);
  f.Field("Player", &RadarSystem::Player);
  f.Field("Show", &RadarSystem::Show);
  f.Field("ColorMult", &RadarSystem::ColorMult);
}

void RadarSystem::Update() {
  if (!Player) Player = &gameObject();
  // Scale is a divisor in ConvertToNavPosition, so zero must not get past this point.
  if (Scale <= 0) Scale = 1;
  const float sw = static_cast<float>(engine::Screen::width()), sh = static_cast<float>(engine::Screen::height());
  const float halfW = static_cast<float>(engine::Screen::width() / 2);
  Vector2 base;
  // For a 1280 × 720 screen and Size 400, RightBot gives (880, 320) and MiddleBot gives (440,
  // 320).
  switch (PositionAlignment) {
    case Alignment::None:
    case Alignment::LeftTop: base = {0, 0}; break;
    case Alignment::RightTop: base = {sw - Size, 0}; break;
    case Alignment::LeftBot: base = {0, sh - Size}; break;
    case Alignment::RightBot: base = {sw - Size, sh - Size}; break;
    // One radar size below the top edge, not at it: the square has always sat there.
    case Alignment::MiddleTop: base = {halfW - Size * 0.5f, Size}; break;
    case Alignment::MiddleBot: base = {halfW - Size * 0.5f, sh - Size}; break;
    default: return;  // an unknown alignment keeps the last corner
  }
  // The offset points right and down whatever the alignment, so a radar in the bottom right corner
  // needs negative values to move inwards.
  inposition = {base.x + PositionOffset.x, base.y + PositionOffset.y};
}

Vector2 RadarSystem::ConvertToNavPosition(Vector3 pos) const {
  if (!Player) return {0, 0};
  const Vector3 player = Player->transform().position();
  const float dx = pos.x - player.x, dz = pos.z - player.z;
  // Height is ignored, and z is subtracted because screen y grows downwards. With the corner at
  // (0, 0), Size 400 and Scale 2, a target 100 along x and 50 along z lands at (250, 175), which
  // is 50 right of and 25 above the centre (200, 200).
  return {inposition.x + (dx + Size * Scale * 0.5f) / Scale, inposition.y + (Size * Scale * 0.5f - dz) / Scale};
}

void RadarSystem::DrawNav(const std::vector<engine::GameObject*>& enemylists, const engine::Texture& navtexture) {
  if (!Player) return;
  const Vector3 centre3 = Player->transform().position();
  const Vector2 c{inposition.x + Size * 0.5f, inposition.y + Size * 0.5f};
  for (engine::GameObject* g : enemylists) {
    const Vector3 at = g->transform().position();
    // This distance includes height, unlike the map position, so an object far overhead can be out
    // of range although it would plot near the centre.
    if (Vector3::Distance(at, centre3) > Distance * Scale) continue;
    const Vector2 p = ConvertToNavPosition(at);
    const float fromCentre = (p - c).magnitude();
    // Wholly inside the circle by the blip's unscaled width.
    if (!(fromCentre + static_cast<float>(navtexture.width() / 2) < Size * 0.5f)) continue;
    // Blips shrink as the map zooms out but don't grow when it zooms in: 16 pixels become 8 at
    // Scale 2 and stay 16 at Scale 0.5.
    const float s = std::max(Scale, 1.0f);
    const float w = static_cast<float>(navtexture.width()) / s, h = static_cast<float>(navtexture.height()) / s;
    engine::GUI::DrawTexture({p.x - w / 2, p.y - h / 2, w, h}, navtexture);
  }
}

void RadarSystem::OnGUI() {
  if (!Show) return;
  engine::GUI::setColor({ColorMult.r, ColorMult.g, ColorMult.b, Alpha});
  const Vector2 c{inposition.x + Size * 0.5f, inposition.y + Size * 0.5f};
  // The heading comes from the radar's own object, even when Player names another one as the map
  // centre.
  const float yaw = transform().eulerAngles().y;
  // The map's turns are this pass's own: the drawing matrix goes back to what it was at the end,
  // so nothing drawn after the radar comes out rotated.
  const engine::Matrix4x4 saved = engine::GUI::matrix();
  // Turns the map against the heading, which brings whatever lies ahead to the top.
  if (MapRotation) engine::GUIUtility::RotateAroundPivot(-yaw, c);
  for (size_t i = 0; i < EnemyTag.size(); ++i) {
    engine::GameObject::FindGameObjectsWithTag(EnemyTag[i], found_);
    DrawNav(found_, Navtexture.at(i));
  }
  // Drawn under the same matrix as the blips, so in heading-up mode the background turns with
  // them.
  if (NavBG) engine::GUI::DrawTexture({inposition.x, inposition.y, Size, Size}, NavBG);
  // Adds to the turn already in force. In heading-up mode -yaw and +yaw cancel and the marker
  // stands upright; in north-up mode the marker alone turns by yaw.
  engine::GUIUtility::RotateAroundPivot(yaw, c);
  if (NavCompass) {
    const float w = static_cast<float>(NavCompass.width()), h = static_cast<float>(NavCompass.height());
    engine::GUI::DrawTexture({inposition.x + Size * 0.5f - w * 0.5f, inposition.y + Size * 0.5f - h * 0.5f, w, h}, NavCompass);
  }
  engine::GUI::setMatrix(saved);
}

CORVANE_COMPONENT(RadarSystem)

}  // namespace Tolmcomponent
