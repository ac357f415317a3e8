/*
 * Checks the vertices and indices that ribbons and particles are turned into, purely on numbers,
 * so no window or GL context is needed. AppendRibbon and AppendParticles both add to an FxGeometry
 * passed in by the caller. Sorting is a separate step that reorders the particles themselves, not
 * geometry already appended.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gfx/fx_geometry.h"

namespace engine::window {
namespace {

TEST(FxGeometry, RibbonPairsAreWidthApartAndFaceTheCamera) {
  Ribbon r;
  r.points = {{{0, 0, 0}, 2, {}}, {{0, 0, 10}, 1, {}}, {{0, 5, 20}, 0.5f, {}}};
  FxGeometry g;
  const Vector3 cam{50, 0, 10};
  AppendRibbon(r, cam, g);
  // Two vertices per point give 6 for three points; two segments of two triangles each give 12
  // indices.
  ASSERT_EQ(g.vertices.size(), 6u);
  ASSERT_EQ(g.indices.size(), 12u);
  for (size_t i = 0; i < 3; ++i) {
    Vector3 a = g.vertices[2 * i].position, b = g.vertices[2 * i + 1].position;
    EXPECT_NEAR((b - a).magnitude(), r.points[i].width, 1e-4f);
    EXPECT_NEAR(Vector3::Dot((b - a).normalized(), (cam - r.points[i].position).normalized()), 0.0f, 1e-4f) << "side faces the camera";
    EXPECT_NEAR(((a + b) * 0.5f - r.points[i].position).magnitude(), 0.0f, 1e-4f) << "centred on the point";
  }
  for (uint32_t i : g.indices) EXPECT_LT(i, g.vertices.size());
}

TEST(FxGeometry, DegenerateRibbonsAddNothingOrStayFinite) {
  FxGeometry g;
  Ribbon one;
  one.points = {{{1, 2, 3}, 1, {}}};
  AppendRibbon(one, {0, 0, 0}, g);
  // g stays empty here, so the six vertices counted below all belong to the second ribbon.
  EXPECT_TRUE(g.vertices.empty());
  // Seen exactly end-on, and with a repeated point: no NaN, widths still honoured.
  Ribbon endOn;
  // The camera sits on the ribbon's own line, so view and ribbon directions are parallel and their
  // cross product gives no side direction; the repeated point also makes a segment of zero length.
  endOn.points = {{{0, 0, 10}, 1, {}}, {{0, 0, 10}, 1, {}}, {{0, 0, 20}, 1, {}}};
  AppendRibbon(endOn, {0, 0, 0}, g);
  ASSERT_EQ(g.vertices.size(), 6u);
  for (const FxVertex& v : g.vertices) EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
  EXPECT_NEAR((g.vertices[1].position - g.vertices[0].position).magnitude(), 1.0f, 1e-4f);
}

TEST(FxGeometry, ParticlesAreCameraPlaneQuadsAndSortFarToNear) {
  ParticleBatch b;
  b.particles = {{{0, 0, 5}, 2, 0, {}}, {{0, 0, 50}, 4, 0.5f, {}}};
  FxGeometry g;
  AppendParticles(b, {1, 0, 0}, {0, 1, 0}, g);
  ASSERT_EQ(g.vertices.size(), 8u);
  ASSERT_EQ(g.indices.size(), 12u);
  for (size_t i = 0; i < 8; ++i) {
    const Particle& p = b.particles[i / 4];
    Vector3 d = g.vertices[i].position - p.position;
    EXPECT_NEAR(d.z, 0.0f, 1e-5f);
    // A corner lies half a diagonal from the centre: size 2 gives about 1.414, size 4 about 2.828.
    EXPECT_NEAR(d.magnitude(), p.size * 0.5f * std::sqrt(2.0f), 1e-4f);
  }
  SortFarToNear(b.particles, {0, 0, 0});
  EXPECT_FLOAT_EQ(b.particles[0].position.z, 50);
}

}  // namespace
}  // namespace engine::window
