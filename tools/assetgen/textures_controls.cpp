#include "textures.h"

#include "canvas.h"

namespace assetgen {

using namespace canvas;

namespace {

// The virtual stick's base: a faint disc inside a ring, with four ticks pointing at the centre.
// White: the GUI colour tints it.
Image StickRing() {
  Image img = Blank(128, 128);
  const Vec2 c{64, 64};
  Paint(img, Circle(c, 60), Color{1, 1, 1, 0.12f});
  PaintOutlined(img, Ring(c, 60, 2.0f), Color{1, 1, 1, 0.9f});
  PaintOutlined(img, Union({Segment({64, 10}, {64, 20}, 1.5f), Segment({64, 108}, {64, 118}, 1.5f),
                            Segment({10, 64}, {20, 64}, 1.5f), Segment({108, 64}, {118, 64}, 1.5f)}),
                Color{1, 1, 1, 0.8f});
  return img;
}

// The stick's knob under the thumb: a filled disc with a bright rim.
Image StickKnob() {
  Image img = Blank(64, 64);
  const Vec2 c{32, 32};
  Glow(img, Circle(c, 22), Color{1, 1, 1, 0.35f}, 6);
  Paint(img, Circle(c, 22), Color{1, 1, 1, 0.55f});
  PaintOutlined(img, Ring(c, 22, 1.8f), Color{1, 1, 1, 1});
  return img;
}

}  // namespace

const std::vector<TextureEntry>& ControlTextureTable() {
  static const std::vector<TextureEntry> table = {
      {"stick_ring", StickRing},
      {"stick_knob", StickKnob},
  };
  return table;
}

}  // namespace assetgen
