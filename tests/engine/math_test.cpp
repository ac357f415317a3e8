/*
 * Pins the conventions of the math types: turning directions and order, angle ranges, clamped
 * blending, normalising and matrix inversion. Vectors are compared with a small tolerance through
 * expectVec. Rotations are compared by what they do to a vector or by their dot product, which is
 * 1 for equal unit quaternions.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

using namespace engine;

namespace {
// The tolerance is absolute and applies to each component on its own, which suits the small values
// used here.
void expectVec(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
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
  // The rightmost factor acts on a vector first: 50 degrees about z, then 30 about x, then 40
  // about y.
  Quaternion manual = Quaternion::AngleAxis(40, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                      Quaternion::AngleAxis(50, Vector3::forward());
  // q and -q are the same rotation, so the sign of the dot product is ignored.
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
    // Negative and large inputs come back wrapped: -10 as 350, 370 as 10, -179 as 181. The upper
    // bound is exclusive, so 360 has to read as 0.
    Vector3 e = Quaternion::Euler(c.in).eulerAngles();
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
  // Pitching first takes up to forward, then the yaw takes forward to right. In the other order
  // the result would be forward.
  expectVec((yaw * pitch) * Vector3::up(), Vector3::right());
}

TEST(MathConventions, LookRotationPointsTheNoseAndKeepsUp) {
  struct Case {
    Vector3 fwd, up;
  } cases[] = {{{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{1, 1, 0}, {0, 1, 0}}, {{0, -1, 0.001f}, {0, 1, 0}},
               {{0, 1, 0}, {0, 1, 0}}};
  // The table includes a direction that is not unit length, one almost straight down, and one
  // parallel to up, where up cannot settle the roll.
  for (auto& c : cases) {
    Quaternion q = Quaternion::LookRotation(c.fwd, c.up);
    expectVec(q * Vector3::forward(), c.fwd.normalized());
    // The turned up axis may be level with the given one but not point against it. For the
    // parallel case the dot product is 0, hence the small negative margin.
    EXPECT_GE(Vector3::Dot(q * Vector3::up(), c.up), -1e-4f);
  }
  // A zero direction gives no heading and returns identity.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(MathInterpolation, FactorsAreClamped) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, -1), 2);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 2), 4);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 0.25f), 2.5f);
  expectVec(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 3), {10, 0, 0});
  Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Dot(Quaternion::Lerp(a, b, 5), b), 1.0f, 1e-6f);
  EXPECT_NEAR(Quaternion::Dot(Quaternion::Lerp(a, b, -5), a), 1.0f, 1e-6f);
  // nlerp normalises.
  Quaternion h = Quaternion::Lerp(a, b, 0.5f);
  // Blending these two component by component gives a squared length of about 0.854, so the result
  // is only a valid rotation after normalising.
  EXPECT_NEAR(Quaternion::Dot(h, h), 1.0f, 1e-6f);
}

TEST(MathInterpolation, VectorSlerpTurnsAlongTheArcAndLerpsTheLength) {
  Vector3 r = Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 0.5f);
  // The lengths 2 and 4 blend to 3, while the direction stops halfway through the right angle, at
  // 45 degrees.
  EXPECT_NEAR(r.magnitude(), 3.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(r, {1, 0, 0}), 45.0f, 1e-2f);
  expectVec(Vector3::Slerp({1, 0, 0}, {0, 1, 0}, 7), {0, 1, 0});
  // Opposite directions still give a unit-length midpoint on some great arc.
  Vector3 m = Vector3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);
  EXPECT_NEAR(m.magnitude(), 1.0f, 1e-4f);
  // The midpoint has to be perpendicular to both ends. Which perpendicular is chosen is left open.
  EXPECT_NEAR(m.x, 0.0f, 1e-4f);
}

TEST(MathInterpolation, NormaliseGivesZeroAtOrBelowTheThreshold) {
  // A length of 0.00001 already counts as zero, while twice that is scaled up to unit length.
  EXPECT_EQ(Vector3(0.00001f, 0, 0).normalized(), Vector3::zero());
  EXPECT_EQ(Vector3(0, 0, 0).normalized(), Vector3::zero());
  expectVec(Vector3(0.00002f, 0, 0).normalized(), {1, 0, 0});
  expectVec(Vector3(3, 0, 4).normalized(), {0.6f, 0, 0.8f});
}

TEST(MathMatrix, TrsInverseRoundTrips) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
  Vector3 p{4, -5, 6};
  // The point is scaled, turned and moved, so the inverse has to undo all three in reverse order.
  expectVec(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
}

TEST(MathScalar, AngleHelpers) {
  // The result is the short way round with its sign: from 350 to 10 is +20, and back is -20.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
  // The result stays in range for negative input, where fmod would give -30.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-30, 360), 330);
  EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
}
