// A tiny vector painter for generated textures: shapes are signed-distance functions in pixel units
// (negative inside), painted with one pixel of anti-aliasing and alpha-composited in order.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "gen_math.h"
#include "textures.h"

namespace assetgen::canvas {

using Sdf = std::function<float(Vec2)>;

Sdf Circle(Vec2 c, float r);
Sdf Ring(Vec2 c, float r, float halfWidth);
Sdf Segment(Vec2 a, Vec2 b, float halfWidth);
Sdf Box(Vec2 c, Vec2 halfSize);
Sdf ConvexPolygon(std::vector<Vec2> pts);  // either winding
Sdf Union(std::initializer_list<Sdf> parts);
Sdf Subtract(Sdf a, Sdf b);  // a without b

Image Blank(int w, int h);
// Paints `shape` in `c` over what is there; the edge is one pixel wide.
void Paint(Image& img, const Sdf& shape, Color c);
// Paints a soft halo reaching `radius` pixels outside the shape, strongest at its edge.
void Glow(Image& img, const Sdf& shape, Color c, float radius);
// A dark rim behind the shape so it reads on bright sky, then the shape itself.
void PaintOutlined(Image& img, const Sdf& shape, Color c, float rim = 1.5f);

}  // namespace assetgen::canvas
