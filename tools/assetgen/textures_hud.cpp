#include "textures.h"

#include <cmath>

#include "canvas.h"

namespace assetgen {

using namespace canvas;

Image RadarDisc(float fillAlpha, float lineAlpha, float rimAlpha) {
  Image img = Blank(256, 256);
  Vec2 c{128, 128};
  Paint(img, Circle(c, 126), Color{0.04f, 0.16f, 0.08f, fillAlpha});
  Color line{0.35f, 0.95f, 0.45f, lineAlpha};
  Paint(img, Ring(c, 42, 0.7f), line);
  Paint(img, Ring(c, 84, 0.7f), line);
  Paint(img, Segment({128, 4}, {128, 252}, 0.6f), line);
  Paint(img, Segment({4, 128}, {252, 128}, 0.6f), line);
  Paint(img, Ring(c, 125, 1.5f), Color{0.45f, 1.0f, 0.55f, rimAlpha});
  return img;
}

namespace {

Image MarkerGround() {
  // Four corner brackets and a centre dot: a box around something standing on the ground.
  Image img = Blank(32, 32);
  const float a = 4, b = 28, arm = 7, hw = 1.3f;
  Sdf shape = Union({Segment({a, a}, {a + arm, a}, hw), Segment({a, a}, {a, a + arm}, hw),
                     Segment({b, a}, {b - arm, a}, hw), Segment({b, a}, {b, a + arm}, hw),
                     Segment({a, b}, {a + arm, b}, hw), Segment({a, b}, {a, b - arm}, hw),
                     Segment({b, b}, {b - arm, b}, hw), Segment({b, b}, {b, b - arm}, hw), Circle({16, 16}, 1.6f)});
  PaintOutlined(img, shape, Color{1.0f, 0.85f, 0.25f, 1});
  return img;
}

// A thin circle with four inward ticks: an aircraft seen through the canopy.
Image AirMarkerIn(Color c) {
  Image img = Blank(32, 32);
  Sdf shape = Union({Ring({16, 16}, 11, 1.1f), Segment({16, 2}, {16, 8}, 1.1f), Segment({16, 24}, {16, 30}, 1.1f),
                     Segment({2, 16}, {8, 16}, 1.1f), Segment({24, 16}, {30, 16}, 1.1f)});
  PaintOutlined(img, shape, c);
  return img;
}

Image MarkerAir() { return AirMarkerIn(Color{1.0f, 0.35f, 0.3f, 1}); }

// White, for displays that tint everything (the cockpit display draws in green).
Image MarkerHud() { return AirMarkerIn(Color{1, 1, 1, 1}); }

// The radar draws a blip at its texture size divided by the map scale, so a map of several world
// units per pixel needs big blip pictures: these are 56 pixels, about 9 on a map of scale 6.
Image RadarBlipFar() {
  Image img = Blank(56, 56);
  Glow(img, Circle({28, 28}, 19), Color{1.0f, 0.3f, 0.25f, 0.6f}, 8);
  Paint(img, Circle({28, 28}, 19), Color{1.0f, 0.35f, 0.28f, 1});
  return img;
}

// The radar draws its background over the blips: a thin fill lets them show through.
Image RadarBackgroundClear() { return RadarDisc(0.3f, 0.3f, 0.8f); }

Image RadarBlipGround() {
  // A square, so ground targets and aircraft read apart on the map.
  Image img = Blank(56, 56);
  Glow(img, Box({28, 28}, {16, 16}), Color{1.0f, 0.85f, 0.25f, 0.5f}, 8);
  Paint(img, Box({28, 28}, {16, 16}), Color{1.0f, 0.85f, 0.3f, 1});
  return img;
}

// An arc of a ring round the crosshair, curving down at its ends, on the upper side: the HUD turns
// it toward where a hit came from.
Image HitArc() {
  Image img = Blank(128, 48);
  // A piece of a wide ring whose top crosses the picture's upper middle; the picture clips it.
  Sdf arc = Subtract(Ring({64, 196}, 182, 6), Union({Box({0, 24}, {10, 40}), Box({128, 24}, {10, 40})}));
  Glow(img, arc, Color{1.0f, 0.15f, 0.1f, 0.5f}, 6);
  Paint(img, arc, Color{1.0f, 0.25f, 0.15f, 1});
  return img;
}

// A chevron pointing up, drawn at the screen edge and turned toward an enemy out of sight.
Image EdgeArrow() {
  Image img = Blank(48, 48);
  // Not convex: two triangles either side of the middle line.
  Sdf chevron = Union({ConvexPolygon({{24, 4}, {44, 40}, {24, 30}}), ConvexPolygon({{24, 4}, {24, 30}, {4, 40}})});
  PaintOutlined(img, chevron, Color{1.0f, 0.35f, 0.3f, 1}, 2.0f);
  return img;
}

Image LogoDemo() {
  // 512 × 256: three jets climbing out of a chevron band, with a star for the space fight. The
  // picture keeps to the upper 200 rows: menus centre it 150 pixels above their buttons.
  Image img = Blank(512, 256);
  auto jet = [](Vec2 o, float s) {
    return Union({ConvexPolygon({{o.x, o.y - 60 * s}, {o.x + 52 * s, o.y + 30 * s}, {o.x, o.y + 18 * s}, {o.x - 52 * s, o.y + 30 * s}}),
                  Box({o.x, o.y + 10 * s}, {5 * s, 30 * s}),
                  ConvexPolygon({{o.x, o.y + 16 * s}, {o.x + 18 * s, o.y + 44 * s}, {o.x - 18 * s, o.y + 44 * s}})});
  };
  Sdf band = Union({Segment({40, 170}, {256, 95}, 10), Segment({256, 95}, {472, 170}, 10)});
  Glow(img, band, Color{0.25f, 0.55f, 1.0f, 0.4f}, 14);
  Paint(img, band, Color{0.2f, 0.45f, 0.9f, 0.9f});
  Sdf jets = Union({jet({256, 84}, 1.2f), jet({150, 124}, 0.65f), jet({362, 124}, 0.65f)});
  Glow(img, jets, Color{0.4f, 0.7f, 1.0f, 0.45f}, 10);
  PaintOutlined(img, jets, Color{1, 1, 1, 1}, 2.0f);
  std::vector<Vec2> star;
  for (int i = 0; i < 10; ++i) {
    float r = i % 2 ? 7.0f : 17.0f, ang = static_cast<float>(i) * 3.14159265f / 5 - 3.14159265f / 2;
    star.push_back({440 + r * std::cos(ang), 52 + r * std::sin(ang)});
  }
  // The star is not convex: paint it as a fan of triangles from its centre.
  for (size_t i = 0; i < star.size(); ++i)
    Paint(img, ConvexPolygon({{440, 52}, star[i], star[(i + 1) % star.size()]}), Color{1.0f, 0.85f, 0.3f, 1});
  return img;
}

}  // namespace

const std::vector<TextureEntry>& HudTextureTable() {
  static const std::vector<TextureEntry> table = {
      {"marker_ground", MarkerGround},
      {"marker_air", MarkerAir},
      {"marker_hud", MarkerHud},
      {"radar_blip_far", RadarBlipFar},
      {"radar_blip_ground", RadarBlipGround},
      {"radar_bg_clear", RadarBackgroundClear},
      {"logo_demo", LogoDemo},
      {"hit_arc", HitArc},
      {"edge_arrow", EdgeArrow},
  };
  return table;
}

}  // namespace assetgen
