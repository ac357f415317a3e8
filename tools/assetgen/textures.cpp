/*
 * Draws the crosshairs, lock frames, radar parts and menu icons in code, and joins four texture
 * tables into one list. A typical painter starts from a blank image of fixed pixel size, combines
 * simple shapes into an Sdf, paints it and returns the image by value. Painters share only
 * constant colours and shape helpers, so they can run in any order. Callers reach them through
 * TextureTable, and no picture is painted until an entry's generate pointer is called.
 */
#include "textures.h"

#include <cmath>

#include "canvas.h"

namespace assetgen {

namespace {

using namespace canvas;

const Color kWhite{1, 1, 1, 1};
const Color kHudGreen{0.45f, 1.0f, 0.55f, 1};
const Color kLockRed{1.0f, 0.28f, 0.22f, 1};

Image White() {
  Image img = Blank(4, 4);
  std::fill(img.rgba.begin(), img.rgba.end(), 255);
  return img;
}

Image Crosshair() {
  // Ring broken at the four axes, ticks in the gaps pointing at a centre dot.
  Image img = Blank(64, 64);
  Vec2 c{32, 32};
  Sdf gaps = Union({Box(c, {4, 40}), Box(c, {40, 4})});
  // The ticks run from 27 to 15 pixels from the centre (32 - 5 and 32 - 17), across the ring's
  // radius of 19. The ring is cut before the union, since cutting afterwards would remove parts of
  // the ticks too.
  Sdf shape = Union({Subtract(Ring(c, 19, 1.4f), gaps), Segment({32, 5}, {32, 17}, 1.2f),
                     Segment({32, 47}, {32, 59}, 1.2f), Segment({5, 32}, {17, 32}, 1.2f),
                     Segment({47, 32}, {59, 32}, 1.2f), Circle(c, 2.0f)});
  PaintOutlined(img, shape, kWhite);
  return img;
}

Image CrosshairCockpit() {
  // A gunsight pipper: thin ring with eight ticks and a dot, in HUD green.
  Image img = Blank(128, 128);
  Vec2 c{64, 64};
  Paint(img, Ring(c, 40, 1.0f), kHudGreen);
  for (int i = 0; i < 8; ++i) {
    float a = i * 3.14159265f / 4;
    Vec2 dir{std::cos(a), std::sin(a)};
    // Even steps fall on the axes and odd ones on the diagonals. Starting 42 pixels out, just past
    // the ring at 40, long ticks end at 52 and short ones at 47.
    float len = i % 2 ? 5.0f : 10.0f;
    Paint(img, Segment({c.x + dir.x * 42, c.y + dir.y * 42}, {c.x + dir.x * (42 + len), c.y + dir.y * (42 + len)}, 1.0f),
          kHudGreen);
  }
  Paint(img, Circle(c, 2.5f), kHudGreen);
  return img;
}

// Two arms run inward from each corner of a square. With inset 4, size 64 and arm 14 the corners
// sit at 4 and 60, and the top edge is drawn from 4 to 18 and from 60 back to 46. The image must
// be size pixels on both sides for the frame to sit centred.
Sdf Brackets(float inset, float size, float arm, float hw) {
  float a = inset, b = size - inset;
  return Union({Segment({a, a}, {a + arm, a}, hw), Segment({a, a}, {a, a + arm}, hw),
                Segment({b, a}, {b - arm, a}, hw), Segment({b, a}, {b, a + arm}, hw),
                Segment({a, b}, {a + arm, b}, hw), Segment({a, b}, {a, b - arm}, hw),
                Segment({b, b}, {b - arm, b}, hw), Segment({b, b}, {b, b - arm}, hw)});
}

Image LockFrame() {
  Image img = Blank(64, 64);
  PaintOutlined(img, Brackets(4, 64, 14, 1.4f), kWhite);
  return img;
}

// Keeps LockFrame's inset, so the corners stay put when one picture replaces the other; arms of 20
// instead of 14 narrow the opening in each side from 28 to 16 pixels.
Image LockFrameLocked() {
  // Closed brackets and a diamond: unmistakably "locked", in red.
  Image img = Blank(64, 64);
  Sdf diamond = Union({Segment({32, 14}, {50, 32}, 1.3f), Segment({50, 32}, {32, 50}, 1.3f),
                       Segment({32, 50}, {14, 32}, 1.3f), Segment({14, 32}, {32, 14}, 1.3f)});
  PaintOutlined(img, Union({Brackets(4, 64, 20, 2.0f), diamond}), kLockRed);
  return img;
}

Image TargetMarker() {
  // A downward chevron with a hollow diamond: sits over a target without hiding it.
  Image img = Blank(32, 32);
  Sdf shape = Union({Segment({16, 3}, {29, 16}, 1.4f), Segment({29, 16}, {16, 29}, 1.4f),
                     Segment({16, 29}, {3, 16}, 1.4f), Segment({3, 16}, {16, 3}, 1.4f), Circle({16, 16}, 1.6f)});
  PaintOutlined(img, shape, Color{1.0f, 0.42f, 0.25f, 1});
  return img;
}

Image RadarBackground() { return RadarDisc(0.55f, 0.35f, 0.9f); }

Image RadarBlip() {
  Image img = Blank(16, 16);
  Glow(img, Circle({8, 8}, 3.5f), Color{1.0f, 0.3f, 0.25f, 0.6f}, 3.5f);
  Paint(img, Circle({8, 8}, 3.5f), Color{1.0f, 0.35f, 0.28f, 1});
  return img;
}

Image RadarCompass() {
  Image img = Blank(24, 24);
  // The arrowhead has a notch at its tail, so it is not convex; it is split along x = 12 into two
  // triangles that are.
  PaintOutlined(img, ConvexPolygon({{12, 2}, {21, 21}, {12, 16}}), kHudGreen, 1.0f);
  PaintOutlined(img, ConvexPolygon({{12, 2}, {12, 16}, {3, 21}}), kHudGreen, 1.0f);
  return img;
}

Image HorizonLine() {
  // Two bars with a gap for the aircraft symbol, each ending in a short downward tick.
  Image img = Blank(512, 16);
  Sdf shape = Union({Segment({8, 4}, {200, 4}, 1.2f), Segment({312, 4}, {504, 4}, 1.2f),
                     Segment({8, 4}, {8, 12}, 1.2f), Segment({504, 4}, {504, 12}, 1.2f)});
  Paint(img, shape, kHudGreen);
  return img;
}

Image HeightLadder() {
  // One rung per tile; drawn tiled, so the texture wraps.
  Image img = Blank(64, 64);
  // The rung lies mid-tile and a shorter, fainter mark on the top row. Repeated every 64 pixels,
  // that puts a mark about halfway between two rungs.
  Paint(img, Union({Segment({14, 32}, {50, 32}, 1.0f), Segment({14, 32}, {14, 38}, 1.0f)}), kHudGreen);
  Paint(img, Segment({26, 0.5f}, {38, 0.5f}, 0.8f), Color{kHudGreen.r, kHudGreen.g, kHudGreen.b, 0.6f});
  img.repeat = true;
  return img;
}

Image IconGun() {
  // Three cartridges standing side by side.
  Image img = Blank(64, 64);
  for (float x : {18.0f, 32.0f, 46.0f}) {
    Sdf round = Union({Box({x, 40}, {4.5f, 13}), Circle({x, 25}, 4.5f), ConvexPolygon({{x - 4.5f, 27}, {x + 4.5f, 27}, {x, 15}})});
    PaintOutlined(img, round, kWhite);
    Paint(img, Box({x, 51}, {5.5f, 2}), Color{0.75f, 0.75f, 0.75f, 1});  // rim
  }
  return img;
}

Image IconMissile() {
  Image img = Blank(64, 64);
  // The fins mirror each other about y = 32: 28 pairs with 36, 19 with 45, 24 with 40. A point
  // moved on one side needs 64 minus its y on the other.
  Sdf body = Union({Box({30, 32}, {20, 3.5f}), ConvexPolygon({{50, 28.5f}, {60, 32}, {50, 35.5f}}),
                    ConvexPolygon({{10, 28}, {18, 28}, {12, 19}, {8, 19}}),
                    ConvexPolygon({{10, 36}, {18, 36}, {12, 45}, {8, 45}}),
                    ConvexPolygon({{40, 28.5f}, {45, 28.5f}, {42, 24}, {39, 24}}),
                    ConvexPolygon({{40, 35.5f}, {45, 35.5f}, {42, 40}, {39, 40}})});
  PaintOutlined(img, body, kWhite);
  Glow(img, Circle({7, 32}, 2.5f), Color{1.0f, 0.7f, 0.3f, 0.9f}, 5);  // exhaust
  return img;
}

Image IconRay() {
  // A lightning bolt with a halo: the hit-scan weapon.
  Image img = Blank(64, 64);
  // A bolt is not convex, so it is built from two triangles that overlap around y = 32; a gap
  // there would split it in two.
  Sdf bolt = Union({ConvexPolygon({{40, 3}, {16, 36}, {33, 34}}), ConvexPolygon({{29, 30}, {48, 28}, {22, 61}})});
  Glow(img, bolt, Color{0.55f, 0.85f, 1.0f, 0.5f}, 7);
  Paint(img, bolt, kWhite);
  return img;
}

Image Logo() {
  // A top-down delta jet inside a chevron band: the game's emblem.
  Image img = Blank(256, 128);
  Sdf jet = Union({ConvexPolygon({{128, 10}, {206, 96}, {128, 82}, {50, 96}}), Box({128, 72}, {7, 38}),
                   ConvexPolygon({{128, 78}, {150, 112}, {106, 112}})});
  Glow(img, jet, Color{0.4f, 0.7f, 1.0f, 0.45f}, 10);
  PaintOutlined(img, jet, kWhite, 2.0f);
  Paint(img, Subtract(Segment({128, 40}, {128, 86}, 3.0f), Circle({128, 20}, 6)), Color{0.2f, 0.4f, 0.7f, 1});
  return img;
}

// Shared by both sound icons, so the speaker stays in place when one picture replaces the other.
Sdf Speaker() {
  return Union({Box({16, 32}, {7, 8}), ConvexPolygon({{20, 24}, {34, 12}, {34, 52}, {20, 40}})});
}

Image SoundOn() {
  Image img = Blank(64, 64);
  Sdf waves = Subtract(Union({Ring({30, 32}, 12, 2.0f), Ring({30, 32}, 21, 2.0f)}), Box({18, 32}, {20, 40}));
  PaintOutlined(img, Union({Speaker(), waves}), kWhite);
  return img;
}

Image SoundOff() {
  Image img = Blank(64, 64);
  Sdf cross = Union({Segment({42, 22}, {58, 42}, 2.5f), Segment({58, 22}, {42, 42}, 2.5f)});
  PaintOutlined(img, Union({Speaker(), cross}), kWhite);
  return img;
}

}  // namespace

const std::vector<TextureEntry>& TextureTable() {
  static const std::vector<TextureEntry> table = {
      {"crosshair", Crosshair},       {"crosshair_in", CrosshairCockpit},
      {"lock_frame", LockFrame},      {"lock_frame_locked", LockFrameLocked},
      {"target_marker", TargetMarker}, {"radar_bg", RadarBackground},
      {"radar_blip", RadarBlip},      {"radar_compass", RadarCompass},
      {"horizon_line", HorizonLine},  {"height_ladder", HeightLadder},
      {"icon_gun", IconGun},          {"icon_missile", IconMissile},
      {"icon_ray", IconRay},          {"logo", Logo},
      {"sound_on", SoundOn},          {"sound_off", SoundOff},
      {"white", White},
  };
  // Built once, on the first call: a copy of this file's rows, then the HUD, ad and control rows.
  // A new table has to be appended here to be reachable through TextureTable. Names are not
  // checked, so a duplicate would stay as a second row.
  static const std::vector<TextureEntry> all = [] {
    std::vector<TextureEntry> t = table;
    const std::vector<TextureEntry>& hud = HudTextureTable();
    t.insert(t.end(), hud.begin(), hud.end());
    const std::vector<TextureEntry>& ads = AdTextureTable();
    t.insert(t.end(), ads.begin(), ads.end());
    const std::vector<TextureEntry>& controls = ControlTextureTable();
    t.insert(t.end(), controls.begin(), controls.end());
    return t;
  }();
  return all;
}

}  // namespace assetgen
