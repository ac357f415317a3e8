#include <gtest/gtest.h>

#include <cmath>

#include "engine/gfx/gfx_math.h"

namespace engine::window {
namespace {

void ExpectVec(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(GfxMath, LeftHandedRotationsAndCameraMatrices) {
  const float s = std::sqrt(0.5f);
  // A quarter turn about +Y takes the nose (+Z) to the right (+X) in this left-handed world.
  ExpectVec(Rotate({0, s, 0, s}, {0, 0, 1}), {1, 0, 0});
  // A positive quarter turn about +X takes the nose down.
  ExpectVec(Rotate({s, 0, 0, s}, {0, 0, 1}), {0, -1, 0});

  Quat q{0.1f, 0.3f, -0.2f, 0.927f};
  float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  q = {q.x / n, q.y / n, q.z / n, q.w / n};
  Mat4 trs = Mat4::TRS({3, -2, 7}, q, {1, 1, 1});
  Mat4 product = Mat4::View({3, -2, 7}, q) * trs;
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], Mat4::Identity().m[i], 1e-5f);
  Mat4 inv = Inverse(Mat4::TRS({1, 2, 3}, q, {2, 3, 4})) * Mat4::TRS({1, 2, 3}, q, {2, 3, 4});
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(inv.m[i], Mat4::Identity().m[i], 1e-5f);

  // A camera behind a target sees it straight ahead on +Z, right of it on +X.
  Mat4 view = Mat4::LookAt({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
  ExpectVec(view.TransformPoint({0, 0, 0}), {0, 0, 10});
  ExpectVec(view.TransformPoint({1, 0, 0}), {1, 0, 10});
  ExpectVec(view.TransformPoint({0, 1, 0}), {0, 1, 10});
}

TEST(GfxMath, PerspectiveMapsTheDepthRangeToClipSpace) {
  Mat4 p = Mat4::Perspective(60, 16.0f / 9.0f, 0.5f, 1000);
  EXPECT_NEAR(p.TransformPoint({0, 0, 0.5f}).z, -1.0f, 1e-4f);
  EXPECT_NEAR(p.TransformPoint({0, 0, 1000}).z, 1.0f, 1e-3f);
  Vec3 right = p.TransformPoint({1, 0, 10});
  EXPECT_GT(right.x, 0) << "+X stays on the right of the screen";
  Vec3 top = p.TransformPoint({0, std::tan(30 * 3.14159265f / 180) * 10, 10});
  EXPECT_NEAR(top.y, 1.0f, 1e-4f) << "the vertical field of view reaches the top edge";
}

}  // namespace
}  // namespace engine::window
