/*
 * Builds shapes as closures that return a signed distance, and paints them into RGBA images.
 * Shapes combine by taking the minimum or maximum of their distances. Paint and Glow evaluate a
 * shape at every pixel centre, turn the distance into a coverage and blend through Over, so later
 * calls land on top of earlier ones.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen::canvas {

namespace {
float Len(float x, float y) { return std::sqrt(x * x + y * y); }
}  // namespace

Sdf Circle(Vec2 c, float r) {
  return [=](Vec2 p) { return Len(p.x - c.x, p.y - c.y) - r; };
}

Sdf Ring(Vec2 c, float r, float hw) {
  return [=](Vec2 p) { return std::fabs(Len(p.x - c.x, p.y - c.y) - r) - hw; };
}

Sdf Segment(Vec2 a, Vec2 b, float hw) {
  return [=](Vec2 p) {
    float bx = b.x - a.x, by = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
    float len2 = bx * bx + by * by;
    // The nearest point on the segment, as a fraction from a to b. Clamping gives round caps, and
    // a zero-length segment becomes a disc around a.
    float t = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.0f, 1.0f) : 0.0f;
    return Len(px - bx * t, py - by * t) - hw;
  };
}

Sdf Box(Vec2 c, Vec2 h) {
  return [=](Vec2 p) {
    float dx = std::fabs(p.x - c.x) - h.x, dy = std::fabs(p.y - c.y) - h.y;
    float outside = Len(std::max(dx, 0.0f), std::max(dy, 0.0f));
    // Only one term is non-zero at a time. With half size (4, 2), a point (7, 6) from the centre
    // has dx = 3, dy = 4 and distance 5; the centre itself gives max(-4, -2) = -2.
    return outside + std::min(std::max(dx, dy), 0.0f);
  };
}

Sdf ConvexPolygon(std::vector<Vec2> pts) {
  float area = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const Vec2 &a = pts[i], &b = pts[(i + 1) % pts.size()];
    area += a.x * b.y - b.x * a.y;
  }
  // The sign of the shoelace sum tells the winding, and flips the edge normals so that they point
  // outward either way.
  float sign = area > 0 ? 1.0f : -1.0f;
  return [pts = std::move(pts), sign](Vec2 p) {
    // Largest distance outside any edge line: exact inside and along edges, slightly rounded off
    // at corners, which is all the anti-aliasing needs.
    float d = -1e9f;
    for (size_t i = 0; i < pts.size(); ++i) {
      const Vec2 &a = pts[i], &b = pts[(i + 1) % pts.size()];
      float ex = b.x - a.x, ey = b.y - a.y, len = Len(ex, ey);
      // A repeated point makes an edge with no direction, and dividing by its length would spoil
      // the result.
      if (len < 1e-6f) continue;
      float nx = ey / len * sign, ny = -ex / len * sign;
      d = std::max(d, (p.x - a.x) * nx + (p.y - a.y) * ny);
    }
    return d;
  };
}

Sdf Union(std::initializer_list<Sdf> parts) {
  std::vector<Sdf> v(parts);
  return [v = std::move(v)](Vec2 p) {
    float d = 1e9f;
    for (const Sdf& s : v) d = std::min(d, s(p));
    return d;
  };
}

Sdf Subtract(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), -b(p)); };
}

Image Blank(int w, int h) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  return img;
}

namespace {
// Straight-alpha "over" compositing of one colour at a coverage into a pixel.
void Over(uint8_t* px, Color c, float coverage) {
  float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (sa <= 0) return;
  float da = px[3] / 255.0f;
  float oa = sa + da * (1 - sa);
  float src[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i) {
    float dc = px[i] / 255.0f;
    // Dividing by the resulting alpha keeps the colour straight: red at half coverage over a clear
    // pixel stays pure red, with alpha 128.
    float oc = oa > 0 ? (src[i] * sa + dc * da * (1 - sa)) / oa : 0;
    px[i] = static_cast<uint8_t>(std::lround(std::clamp(oc, 0.0f, 1.0f) * 255));
  }
  px[3] = static_cast<uint8_t>(std::lround(oa * 255));
}
}  // namespace

void Paint(Image& img, const Sdf& shape, Color c) {
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      float d = shape({x + 0.5f, y + 0.5f});
      // Coverage falls from 1 at half a pixel inside to 0 at half a pixel outside; a centre right
      // on the edge gets 0.5.
      Over(img.Pixel(x, y), c, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
}

void Glow(Image& img, const Sdf& shape, Color c, float radius) {
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      float d = shape({x + 0.5f, y + 0.5f});
      float k = d <= 0 ? 1.0f : std::max(0.0f, 1.0f - d / radius);
      Over(img.Pixel(x, y), c, k * k);
    }
}

void PaintOutlined(Image& img, const Sdf& shape, Color c, float rim) {
  // Subtracting from the distance grows the shape by rim pixels. This must be painted first, or it
  // would darken the shape.
  Paint(img, [&](Vec2 p) { return shape(p) - rim; }, Color{0, 0, 0, 0.45f * c.a});
  Paint(img, shape, c);
}

}  // namespace assetgen::canvas
