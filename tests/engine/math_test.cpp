/*
 * Pins down the rotation, interpolation and matrix conventions of the math types by comparing
 * computed results with values worked out by hand. Two helpers compare vectors and matrices
 * component by component within an absolute tolerance. The cases fix a left-handed world with +Z
 * as the nose and +Y up, degrees for angles, and products whose right factor acts first. Matrix
 * tests then build on the same rotations to check inverses, camera views and projection.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

using namespace engine;

namespace {
void expectVec(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
// Relies on a default-constructed Matrix4x4 being the identity; the first index is the column.
void expectIdentity(const Matrix4x4& m, float eps = 1e-5f) {
  const Matrix4x4 id;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(m.m[c][r], id.m[c][r], eps) << "row " << r << ", column " << c;
}
}  // namespace

TEST(MathConventions, EulerTurnsTheNoseAsDocumented) {
  struct Case {
    Vector3 euler;
    Vector3 input, expected;
  } cases[] = {
      {{90, 0, 0}, Vector3::forward(), Vector3::down()},   // positive x: nose down
      {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // heading right
      {{0, 0, 90}, Vector3::right(), Vector3::up()},       // bank: right wing up
      {{0, -90, 0}, Vector3::forward(), Vector3::left()},
  };
  for (auto& c : cases) expectVec(Quaternion::Euler(c.euler) * c.input, c.expected);
}

TEST(MathConventions, EulerAppliesZThenXThenY) {
  Quaternion q = Quaternion::Euler(30, 40, 50);
  Quaternion manual = Quaternion::AngleAxis(40, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                      Quaternion::AngleAxis(50, Vector3::forward());
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  EXPECT_NEAR(std::fabs(Quaternion::Dot(q, manual)), 1.0f, 1e-6f);
}

TEST(MathConventions, EulerReadBackLiesInZeroTo360AndRoundTrips) {
  struct Case {
    Vector3 in, out;
  } cases[] = {
      {{10, 20, 30}, {10, 20, 30}},    {{-10, -20, -30}, {350, 340, 330}}, {{0, 0, 0}, {0, 0, 0}},
      {{45, 370, 0}, {45, 10, 0}},     {{-0.5f, 0, 0}, {359.5f, 0, 0}},    {{80, 179, -179}, {80, 179, 181}},
      {{0, 0, 360}, {0, 0, 0}},
  };
  for (auto& c : cases) {
    Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    // The range is checked on the raw angles first, because DeltaAngle below would accept -10
    // where 350 is due.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
    // 0 and 360 are the same angle; compare on the circle.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(Mathf::DeltaAngle(e[i], c.out[i]), 0.0f, 1e-3f) << i;
  }
}

TEST(MathConventions, ProductAppliesTheRightFactorInTheLeftOnesFrame) {
  Quaternion yaw = Quaternion::Euler(0, 90, 0), pitch = Quaternion::Euler(90, 0, 0);
  // Pitch in the yawed frame: the nose (now +X) turns down.
  expectVec((yaw * pitch) * Vector3::forward(), Vector3::down());
  // Pitch acts first and takes up to forward, then yaw takes forward to right. In the other order
  // the result would be forward.
  expectVec((yaw * pitch) * Vector3::up(), Vector3::right());
}

TEST(MathConventions, LookRotationPointsTheNoseAndKeepsUp) {
  struct Case {
    Vector3 fwd, up;
  } cases[] = {{{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{1, 1, 0}, {0, 1, 0}}, {{0, -1, 0.001f}, {0, 1, 0}},
               {{0, 1, 0}, {0, 1, 0}}};
  for (auto& c : cases) {
    Quaternion q = Quaternion::LookRotation(c.fwd, c.up);
    expectVec(q * Vector3::forward(), c.fwd.normalized());
    // When forward equals up, the turned up vector is level and the dot product is 0, so rounding
    // needs a small allowance.
    EXPECT_GE(Vector3::Dot(q * Vector3::up(), c.up), -1e-4f);
  }
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(MathInterpolation, FactorsAreClamped) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, -1), 2);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 2), 4);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 0.25f), 2.5f);
  expectVec(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 3), {10, 0, 0});
  Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  // No fabs here: the clamped ends must match in sign too, not just as rotations.
  EXPECT_NEAR(Quaternion::Dot(Quaternion::Lerp(a, b, 5), b), 1.0f, 1e-6f);
  EXPECT_NEAR(Quaternion::Dot(Quaternion::Lerp(a, b, -5), a), 1.0f, 1e-6f);
  // nlerp normalises.
  Quaternion h = Quaternion::Lerp(a, b, 0.5f);
  // The plain average is (0, 0.354, 0, 0.854), whose dot product with itself is only about 0.854.
  EXPECT_NEAR(Quaternion::Dot(h, h), 1.0f, 1e-6f);
}

TEST(MathInterpolation, VectorSlerpTurnsAlongTheArcAndLerpsTheLength) {
  // Halfway in length between 2 and 4 is 3, and halfway in angle is 45 degrees. A straight lerp
  // would give (1, 0, 2), about 2.24 long.
  Vector3 r = Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 0.5f);
  EXPECT_NEAR(r.magnitude(), 3.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(r, {1, 0, 0}), 45.0f, 1e-2f);
  expectVec(Vector3::Slerp({1, 0, 0}, {0, 1, 0}, 7), {0, 1, 0});
  // Opposite directions still give a unit-length midpoint on some great arc.
  Vector3 m = Vector3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);
  // Many arcs join opposite vectors, so only the length and the zero x are fixed; y and z are left
  // open.
  EXPECT_NEAR(m.magnitude(), 1.0f, 1e-4f);
  EXPECT_NEAR(m.x, 0.0f, 1e-4f);
}

TEST(MathInterpolation, NormaliseGivesZeroAtOrBelowTheThreshold) {
  EXPECT_EQ(Vector3(0.00001f, 0, 0).normalized(), Vector3::zero());
  EXPECT_EQ(Vector3(0, 0, 0).normalized(), Vector3::zero());
  expectVec(Vector3(0.00002f, 0, 0).normalized(), {1, 0, 0});
  expectVec(Vector3(3, 0, 4).normalized(), {0.6f, 0, 0.8f});
}

TEST(MathMatrix, TrsInverseRoundTrips) {
  // The scale of 2 matters: transposing the rotation part instead of inverting it would leave a
  // factor of 4.
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
  Vector3 p{4, -5, 6};
  expectVec(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
}

TEST(MathMatrix, LeftHandedRotationsAndCameraMatrices) {
  // A quaternion holds the half angle, so a 90 degree turn needs sin 45 = cos 45 = 0.7071.
  const float s = std::sqrt(0.5f);
  // A quarter turn about +Y takes the nose (+Z) to the right (+X) in this left-handed world.
  expectVec(Quaternion(0, s, 0, s) * Vector3{0, 0, 1}, {1, 0, 0});
  // A positive quarter turn about +X takes the nose down.
  expectVec(Quaternion(s, 0, 0, s) * Vector3{0, 0, 1}, {0, -1, 0});

  // The squares sum to about 0.9993, too far from 1 for the 1e-5 identity checks, hence the
  // division by the length.
  Quaternion q{0.1f, 0.3f, -0.2f, 0.927f};
  float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  q = {q.x / n, q.y / n, q.z / n, q.w / n};
  Matrix4x4 trs = Matrix4x4::TRS({3, -2, 7}, q, {1, 1, 1});
  expectIdentity(Matrix4x4::View({3, -2, 7}, q) * trs);
  expectIdentity(Matrix4x4::TRS({1, 2, 3}, q, {2, 3, 4}).inverse() * Matrix4x4::TRS({1, 2, 3}, q, {2, 3, 4}));

  // A camera behind a target sees it straight ahead on +Z, right of it on +X.
  Matrix4x4 view = Matrix4x4::LookAt({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
  // The camera is not turned, so x and y carry over and only the depth gains 10.
  expectVec(view.MultiplyPoint({0, 0, 0}), {0, 0, 10});
  expectVec(view.MultiplyPoint({1, 0, 0}), {1, 0, 10});
  expectVec(view.MultiplyPoint({0, 1, 0}), {0, 1, 10});
}

TEST(MathMatrix, PerspectiveMapsTheDepthRangeToClipSpace) {
  Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.5f, 1000);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.5f}).z, -1.0f, 1e-4f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 1000}).z, 1.0f, 1e-3f);
  Vector3 right = p.MultiplyPoint({1, 0, 10});
  EXPECT_GT(right.x, 0) << "+X stays on the right of the screen";
  // Half of 60 degrees at depth 10 gives a height of about 5.77, which must land on y = 1.
  Vector3 top = p.MultiplyPoint({0, std::tan(30 * 3.14159265f / 180) * 10, 10});
  EXPECT_NEAR(top.y, 1.0f, 1e-4f) << "the vertical field of view reaches the top edge";
}

TEST(MathScalar, AngleHelpers) {
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
  // A plain fmod would keep the sign and give -30.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-30, 360), 330);
  EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
}
