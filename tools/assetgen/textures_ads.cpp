// The house ad network's creatives: the brand card, a jet from the hangar and two levels. Full
// colour pictures (the widgets draw them untinted), 640x360 so full-screen pages show them sharp;
// banner cards stretch them to their slot.
#include "textures.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"

namespace assetgen {

namespace {

using namespace canvas;

// The four cards are this size and place their shapes by literal pixel positions, so changing
// these numbers alone would resize the background but not the drawings.
constexpr int kW = 640, kH = 360;

/// A vertical gradient from `top` to `bottom`, opaque.
Image Gradient(Color top, Color bottom) {
  Image img = Blank(kW, kH);
  for (int y = 0; y < kH; ++y) {
    // Dividing by kH - 1 makes t exactly 0 on the first row and 1 on the last, so both end colours
    // are reached. Brand's blue goes from 41 (0.16 * 255 = 40.8) to 97 (0.38 * 255 = 96.9).
    float t = static_cast<float>(y) / (kH - 1);
    // Channels must stay within 0 to 1: the cast wraps instead of clamping, so 1.01 would round to
    // 258 and be stored as 2. The alphas of top and bottom are not read.
    uint8_t c[4] = {static_cast<uint8_t>(std::lround((top.r + (bottom.r - top.r) * t) * 255)),
                    static_cast<uint8_t>(std::lround((top.g + (bottom.g - top.g) * t) * 255)),
                    static_cast<uint8_t>(std::lround((top.b + (bottom.b - top.b) * t) * 255)), 255};
    for (int x = 0; x < kW; ++x) std::copy(c, c + 4, img.Pixel(x, y));
  }
  return img;
}

/// A delta jet seen from above, nose toward `dir` (unit), centred at `c`, `s` pixels long.
Sdf Jet(Vec2 c, Vec2 dir, float s) {
  // A quarter turn of dir: for a jet flying up the picture, dir (0, -1), side is (1, 0), to the
  // right. dir is not normalised here, so a longer vector would enlarge the jet.
  Vec2 side{-dir.y, dir.x};
  // Turns fractions of s, ahead of and beside the centre, into pixels. For Brand's jet, centred at
  // (320, 170) with s = 260, at(-0.2, 0.45) is the wing tip at (437, 222).
  auto at = [&](float fwd, float right) {
    return Vec2{c.x + dir.x * fwd * s + side.x * right * s, c.y + dir.y * fwd * s + side.y * right * s};
  };
  return Union({ConvexPolygon({at(0.5f, 0), at(-0.2f, 0.45f), at(-0.32f, 0.42f), at(-0.25f, 0), at(-0.32f, -0.42f),
                               at(-0.2f, -0.45f)}),
                ConvexPolygon({at(0.55f, 0), at(0.2f, 0.06f), at(-0.5f, 0.06f), at(-0.5f, -0.06f), at(0.2f, -0.06f)}),
                ConvexPolygon({at(-0.3f, 0), at(-0.5f, 0.2f), at(-0.55f, 0.2f), at(-0.5f, 0), at(-0.55f, -0.2f),
                               at(-0.5f, -0.2f)})});
}

// A narrower stroke over a wide faint one makes a brighter core. HangarJet and LevelCanyon draw
// the trail before its jet, so the hull covers the trail's end.
void Contrail(Image& img, Vec2 from, Vec2 to, float width) {
  Paint(img, Segment(from, to, width), Color{1, 1, 1, 0.35f});
  Paint(img, Segment(from, to, width * 0.45f), Color{1, 1, 1, 0.45f});
}

Image Brand() {
  Image img = Gradient({0.04f, 0.07f, 0.16f, 1}, {0.10f, 0.20f, 0.38f, 1});
  // Chevron bands behind the emblem.
  for (int i = 0; i < 4; ++i) {
    float y = 60.0f + i * 70;
    Paint(img, ConvexPolygon({{0, y}, {320, y + 90}, {640, y}, {640, y + 22}, {320, y + 112}, {0, y + 22}}),
          Color{0.25f, 0.45f, 0.85f, 0.12f + 0.04f * i});
  }
  Sdf jet = Jet({320, 170}, {0, -1}, 260);
  Glow(img, jet, Color{0.4f, 0.7f, 1.0f, 0.55f}, 26);
  Paint(img, jet, Color{0.93f, 0.95f, 1.0f, 1});
  Paint(img, Segment({320, 70}, {320, 200}, 5), Color{0.20f, 0.42f, 0.80f, 1});
  Paint(img, Circle({320, 80}, 9), Color{0.55f, 0.85f, 1.0f, 1});  // canopy
  return img;
}

Image HangarJet() {
  Image img = Gradient({0.20f, 0.45f, 0.85f, 1}, {0.75f, 0.88f, 0.98f, 1});
  Glow(img, Circle({540, 70}, 34), Color{1, 0.95f, 0.7f, 0.6f}, 40);
  Paint(img, Circle({540, 70}, 34), Color{1, 0.97f, 0.85f, 1});
  // Cloud banks.
  for (float x : {60.0f, 170.0f, 300.0f, 450.0f, 590.0f})
    Paint(img, Circle({x, 340}, 70), Color{1, 1, 1, 0.85f});
  Contrail(img, {0, 300}, {250, 205}, 9);
  Sdf jet = Jet({360, 170}, {0.92f, -0.39f}, 250);
  PaintOutlined(img, jet, Color{0.35f, 0.40f, 0.48f, 1}, 2.5f);
  Paint(img, Jet({360, 170}, {0.92f, -0.39f}, 120), Color{0.55f, 0.60f, 0.68f, 1});
  // Placed by hand from the jet's centre and heading: 60 right and 25 up is about 65 pixels along
  // dir and under 1 to the side, so it lies on the centre line. If the jet moves or turns, this
  // point must be worked out again.
  Paint(img, Circle({420, 145}, 10), Color{0.15f, 0.25f, 0.45f, 1});  // canopy
  return img;
}

Image LevelCanyon() {
  Image img = Gradient({0.95f, 0.55f, 0.25f, 1}, {0.98f, 0.82f, 0.55f, 1});
  // Painted before the mesas so the right one hides its lower edge: the sun reaches down to y =
  // 166, while the mesa's top there is near 157.
  Paint(img, Circle({470, 120}, 46), Color{1, 0.9f, 0.6f, 0.9f});
  // Far mesas, then the canyon walls either side of a river.
  Paint(img, ConvexPolygon({{0, 210}, {60, 170}, {200, 165}, {250, 215}}), Color{0.70f, 0.36f, 0.22f, 1});
  Paint(img, ConvexPolygon({{380, 215}, {430, 160}, {560, 150}, {640, 200}, {640, 220}}), Color{0.70f, 0.36f, 0.22f, 1});
  Paint(img, ConvexPolygon({{0, 360}, {0, 190}, {150, 230}, {250, 360}}), Color{0.52f, 0.22f, 0.14f, 1});
  Paint(img, ConvexPolygon({{640, 360}, {640, 180}, {470, 240}, {390, 360}}), Color{0.52f, 0.22f, 0.14f, 1});
  Paint(img, ConvexPolygon({{250, 360}, {300, 250}, {340, 250}, {390, 360}}), Color{0.25f, 0.50f, 0.62f, 1});
  Contrail(img, {150, 130}, {330, 180}, 6);
  PaintOutlined(img, Jet({340, 185}, {0.96f, 0.28f}, 90), Color{0.25f, 0.27f, 0.30f, 1}, 1.5f);
  PaintOutlined(img, Jet({520, 95}, {-0.9f, 0.43f}, 60), Color{0.55f, 0.15f, 0.12f, 1}, 1.5f);
  return img;
}

Image LevelArctic() {
  Image img = Gradient({0.55f, 0.72f, 0.90f, 1}, {0.88f, 0.94f, 0.99f, 1});
  Paint(img, ConvexPolygon({{0, 260}, {110, 120}, {230, 260}}), Color{0.92f, 0.95f, 1.0f, 1});
  Paint(img, ConvexPolygon({{150, 260}, {300, 90}, {450, 260}}), Color{0.85f, 0.90f, 0.97f, 1});
  Paint(img, ConvexPolygon({{380, 260}, {520, 140}, {640, 240}, {640, 260}}), Color{0.92f, 0.95f, 1.0f, 1});
  Paint(img, ConvexPolygon({{300, 90}, {340, 135}, {320, 130}, {300, 150}, {280, 128}, {262, 134}}),
        Color{1, 1, 1, 1});  // snow cap
  Paint(img, Box({320, 312}, {330, 52}), Color{0.10f, 0.22f, 0.36f, 1});  // sea
  for (float x : {40.0f, 200.0f, 420.0f, 580.0f}) Paint(img, Box({x, 275}, {36, 6}), Color{0.95f, 0.97f, 1, 0.9f});
  // A missile chasing a jet across the sky.
  Contrail(img, {40, 200}, {300, 120}, 4);
  Glow(img, Circle({302, 119}, 4), Color{1, 0.6f, 0.2f, 0.9f}, 10);
  // The trail climbs 80 pixels over 260, and the jet lies a further 130 across and 40 up from its
  // end. That is the same slope, so missile and target are on one line.
  PaintOutlined(img, Jet({430, 80}, {0.95f, -0.3f}, 90), Color{0.30f, 0.34f, 0.40f, 1}, 1.5f);
  return img;
}

}  // namespace

// Positions are given on a 512-pixel grid and scaled by u, so a size of 256 halves them. size must
// be at least 2, as the gradient divides by size - 1. On that grid the jet spans y from 80.5 to
// 443.5 (262 plus or minus 0.55 * 330), within the middle 80 % from 51 to 461.
Image AppIcon(int size) {
  // The brand card's emblem on a square: a night-blue field, chevrons, the glowing delta jet.
  const float u = static_cast<float>(size) / 512.0f;
  Image img = Blank(size, size);
  const Color top{0.04f, 0.07f, 0.16f, 1}, bottom{0.10f, 0.20f, 0.38f, 1};
  // Repeats the blend of Gradient, which has a fixed kW by kH size and cannot make a square.
  for (int y = 0; y < size; ++y) {
    float t = static_cast<float>(y) / static_cast<float>(size - 1);
    uint8_t c[4] = {static_cast<uint8_t>(std::lround((top.r + (bottom.r - top.r) * t) * 255)),
                    static_cast<uint8_t>(std::lround((top.g + (bottom.g - top.g) * t) * 255)),
                    static_cast<uint8_t>(std::lround((top.b + (bottom.b - top.b) * t) * 255)), 255};
    for (int x = 0; x < size; ++x) std::copy(c, c + 4, img.Pixel(x, y));
  }
  for (int i = 0; i < 4; ++i) {
    float y = (150.0f + i * 70) * u;
    Paint(img, ConvexPolygon({{0, y}, {256 * u, y + 90 * u}, {512 * u, y}, {512 * u, y + 22 * u}, {256 * u, y + 112 * u}, {0, y + 22 * u}}),
          Color{0.25f, 0.45f, 0.85f, 0.12f + 0.04f * i});
  }
  // Inside the middle 80 %, which every launcher's mask keeps.
  Sdf jet = Jet({256 * u, 262 * u}, {0, -1}, 330 * u);
  Glow(img, jet, Color{0.4f, 0.7f, 1.0f, 0.55f}, 30 * u);
  Paint(img, jet, Color{0.93f, 0.95f, 1.0f, 1});
  Paint(img, Segment({256 * u, 134 * u}, {256 * u, 300 * u}, 6 * u), Color{0.20f, 0.42f, 0.80f, 1});
  Paint(img, Circle({256 * u, 148 * u}, 11 * u), Color{0.55f, 0.85f, 1.0f, 1});  // canopy
  return img;
}

// AppIcon has no row because it takes a size, while an entry's generator has no parameters.
// TextureTable copies these rows into the full list.
const std::vector<TextureEntry>& AdTextureTable() {
  static const std::vector<TextureEntry> table = {
      {"ad_brand", Brand},
      {"ad_jet", HangarJet},
      {"ad_level_canyon", LevelCanyon},
      {"ad_level_arctic", LevelArctic},
  };
  return table;
}

}  // namespace assetgen
