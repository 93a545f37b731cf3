/*
 * Pins down the conventions of the engine's maths functions with worked values: a left-handed
 * world with y up, angles in degrees, and turns applied roll first, then pitch, then yaw.
 * Rotations are compared through two helpers, either by where they send a direction or as
 * quaternions whose sign does not matter. Further tests cover headings, clamped and unclamped
 * interpolation, wrapping of angles, smooth damping and rounding to integers. Many cases sit at
 * the edges, such as zero vectors, opposite directions, empty ranges, infinities and NaN, where a
 * plain formula would divide by zero or overflow.
 */
#include "engine/core/Math.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace pc {
namespace {

// Compares each axis by itself, so a failure names the component that is off.
void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol) << "x";
  EXPECT_NEAR(a.y, b.y, tol) << "y";
  EXPECT_NEAR(a.z, b.z, tol) << "z";
}

// The same rotation: q and -q both count.
void ExpectSameRotation(const Quat& a, const Quat& b, float tol = 1e-4f) {
  // For unit quaternions the dot product is the cosine of half the angle between the rotations.
  // The default tolerance of 1e-4 therefore lets through about 1.6 degrees, and 1e-5 about half a
  // degree.
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, tol);
}

TEST(MathAxes, PositiveTurnsFollowTheLeftHandedWorld) {
  // Yaw turns forward to the right, pitch tips the nose down, roll lifts right to up.
  ExpectNear(Rotate(AngleAxis(90, Up()), Forward()), Right());
  ExpectNear(Rotate(AngleAxis(90, Right()), Forward()), Down());
  ExpectNear(Rotate(AngleAxis(90, Forward()), Right()), Up());
  ExpectNear(Rotate(Euler(0, 90, 0), Forward()), Right());
  ExpectNear(Rotate(Euler(90, 0, 0), Forward()), Down());
  ExpectNear(Rotate(Euler(0, 0, 90), Right()), Up());
  EXPECT_FLOAT_EQ(kDeg2Rad * kRad2Deg, 1.0f);
  // A zero axis cannot be normalised, so it has to give no rotation instead of NaN.
  ExpectSameRotation(AngleAxis(30, Vec3(0)), QuatIdentity());
}

TEST(MathEuler, AppliesRollThenPitchThenYaw) {
  // In a quaternion product the rightmost factor acts first: roll about forward, then pitch about
  // right, then yaw about up.
  const Quat composed = AngleAxis(40, Up()) * AngleAxis(25, Right()) * AngleAxis(-70, Forward());
  ExpectSameRotation(Euler(25, 40, -70), composed);
  ExpectSameRotation(Euler(Vec3(25, 40, -70)), composed);
  // A different order gives a different rotation (guards against a silently swapped order).
  const Quat otherOrder = AngleAxis(25, Right()) * AngleAxis(40, Up()) * AngleAxis(-70, Forward());
  // A dot product below 0.999 means the two rotations lie more than about 5 degrees apart, far
  // beyond rounding.
  EXPECT_LT(std::abs(glm::dot(Euler(25, 40, -70), otherOrder)), 0.999f);
}

TEST(MathEuler, AnglesReadBackInZeroTo360) {
  struct Case {
    Vec3 in;        // pitch, yaw, roll
    Vec3 expected;  // what EulerAngles reports
  };
  // Negative angles come back with 360 added, so -10 reads as 350, and 370 reads as 10. The
  // pitches stay within 90 degrees either way, where the same triple can be read back.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{0, 370, 0}, {0, 10, 0}},
      {{0, 180, 0}, {0, 180, 0}},
      {{45, 270, 90}, {45, 270, 90}},
      {{89, 135, 5}, {89, 135, 5}},
      {{-89.5f, 10, 200}, {270.5f, 10, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "in " << c.in.x << "," << c.in.y << "," << c.in.z);
    const Vec3 got = EulerAngles(Euler(c.in));
    ExpectNear(got, c.expected, 2e-3f);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(got[i], 0.0f);
      EXPECT_LT(got[i], 360.0f);
    }
  }
}

// Compares rotations and not angles, because several triples describe one rotation: pitch 100 with
// no yaw or roll equals pitch 80, yaw 180, roll 180. At a pitch of 90 or -90, yaw and roll turn
// about the same line, so only their combination can be recovered.
TEST(MathEuler, AnglesOfAnyRotationRebuildIt) {
  // Includes pitches beyond 90 (reported as another triple) and the gimbal poles.
  for (float pitch : {-179.0f, -120.0f, -90.0f, -45.0f, 0.0f, 60.0f, 90.0f, 100.0f, 181.0f}) {
    for (float yaw : {-300.0f, -30.0f, 0.0f, 77.0f, 359.0f}) {
      for (float roll : {-100.0f, 0.0f, 15.0f, 250.0f}) {
        SCOPED_TRACE(testing::Message() << pitch << "," << yaw << "," << roll);
        const Quat q = Euler(pitch, yaw, roll);
        ExpectSameRotation(Euler(EulerAngles(q)), q, 1e-5f);
      }
    }
  }
}

TEST(MathLookRotation, TurnsForwardOntoTheDirectionAndKeepsUp) {
  ExpectSameRotation(LookRotation(Forward()), QuatIdentity());
  // A zero direction gives no heading to turn to and falls back to no rotation.
  ExpectSameRotation(LookRotation(Vec3(0)), QuatIdentity());
  ExpectSameRotation(LookRotation(Right()), AngleAxis(90, Up()));
  ExpectSameRotation(LookRotation(Back()), AngleAxis(180, Up()));
  const Vec3 dir = glm::normalize(Vec3(1, -2, 3));
  // Scaled by 5 to show that the direction's length does not matter.
  const Quat q = LookRotation(dir * 5.0f);
  ExpectNear(Rotate(q, Forward()), dir);
  // Right stays level and up stays on the sky side.
  EXPECT_NEAR(Rotate(q, Right()).y, 0.0f, 1e-5f);
  // The level right axis alone would also allow an upside-down result.
  EXPECT_GT(Rotate(q, Up()).y, 0.0f);
  // A custom up rolls the result.
  ExpectNear(Rotate(LookRotation(Forward(), Right()), Up()), Right());
  // Looking straight up or down has no usable up; forward still lands on the direction.
  ExpectNear(Rotate(LookRotation(Up()), Forward()), Up());
  ExpectNear(Rotate(LookRotation(Down()), Forward()), Down());
}

// Opposite directions have a zero cross product and no single axis to turn about. Any half turn
// that lands on the target is right, so the test checks where the direction goes and not which
// rotation was chosen.
TEST(MathFromTo, HandlesOppositeAndEqualDirections) {
  ExpectNear(Rotate(FromToRotation(Forward(), Back()), Forward()), Back());
  ExpectNear(Rotate(FromToRotation(Right(), Left()), Right()), Left());
  ExpectSameRotation(FromToRotation(Up(), Up() * 3.0f), QuatIdentity());
  // Neither input has unit length. The rotation must not stretch, so the normalised start lands on
  // the unit vector Back.
  ExpectNear(Rotate(FromToRotation(Vec3(1, 1, 0), Vec3(0, 0, -2)), glm::normalize(Vec3(1, 1, 0))),
             Back());
}

TEST(MathYaw, MeasuresHeadingAboutY) {
  struct Case {
    Vec3 dir;
    float yaw;
  };
  // Headings run from 0 to 360: (-1, 0, 1) is 45 degrees left of forward and reads as 315. Height
  // plays no part, and a direction with no horizontal part reads as 0.
  const Case cases[] = {{Forward(), 0},      {Right(), 90},         {Back(), 180}, {Left(), 270},
                        {Vec3(1, 5, 1), 45}, {Vec3(-1, 0, 1), 315}, {Up(), 0},     {Vec3(0), 0}};
  for (const Case& c : cases) EXPECT_NEAR(Yaw(c.dir), c.yaw, 1e-4f) << c.dir.x << "," << c.dir.z;
  EXPECT_NEAR(Yaw(Rotate(Euler(0, 123, 0), Forward())), 123.0f, 1e-3f);
}

TEST(MathHeading, IsTheSignedYawThatPlacementsTurnBy) {
  struct Case {
    Vec3 dir;
    float heading;
  };
  // Unlike Yaw, the result is signed: left is -90 and not 270, and (-1, 0, -1) is -135.
  const Case cases[] = {{{0, 0, 1}, 0.f},    {{1, 0, 0}, 90.f},    {{0, 0, -1}, 180.f},
                        {{-1, 0, 0}, -90.f}, {{1, 5, 1}, 45.f},    {{0, 1, 0}, 0.f},
                        {{0, 0, 0}, 0.f},    {{-1, 0, -1}, -135.f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Heading(c.dir), c.heading, 1e-4f) << c.dir.x << "," << c.dir.y << "," << c.dir.z;
    // A placement turned by the heading faces along the direction on the ground.
    if (c.dir.x != 0.f || c.dir.z != 0.f) {
      // Vertical and zero directions are left out because their flattened vector is zero and
      // cannot be normalised.
      const Vec3 facing = Rotate(AngleAxis(Heading(c.dir), Up()), Forward());
      const Vec3 flat = glm::normalize(Flatten(c.dir));
      EXPECT_NEAR(glm::distance(facing, flat), 0.f, 1e-5f);
    }
  }
  // The factor is 180 / pi rounded once to float, which the scenes' placements were built
  // with; kRad2Deg, an ulp lower, gives other floats for some directions.
  for (const Vec3& d : {Right(), Back(), Vec3(-4.f, 0.f, 3.f), Vec3(1.f, 0.f, 2.f)})
    EXPECT_EQ(Heading(d), std::atan2(d.x, d.z) * 57.29578f) << d.x << "," << d.z;
}

TEST(MathFlat, DropsTheHeightOnly) {
  EXPECT_EQ(Flatten(Vec3(1.f, -7.f, 2.f)), Vec3(1.f, 0.f, 2.f));
  // The ground offsets 3 and 4 give 5, and the height difference of 105 must not show.
  EXPECT_FLOAT_EQ(FlatDistance({0.f, 100.f, 0.f}, {3.f, -5.f, 4.f}), 5.f);
  EXPECT_EQ(FlatDistance({2.f, 0.f, 2.f}, {2.f, 9.f, 2.f}), 0.f);
}

TEST(MathQuatInterpolation, TakesTheShortArcAndClampsT) {
  const Quat a = AngleAxis(10, Up());
  const Quat b = AngleAxis(100, Up());
  ExpectSameRotation(Slerp(a, b, 0.5f), AngleAxis(55, Up()));
  ExpectSameRotation(Slerp(a, b, -1.0f), a);
  ExpectSameRotation(Slerp(a, b, 2.0f), b);
  // The arc from 10 to 100 degrees is 90, so going twice as far ends at 10 + 180 = 190.
  ExpectSameRotation(SlerpUnclamped(a, b, 2.0f), AngleAxis(190, Up()));
  // -b is the same rotation as b; the halfway point must not swing the long way round.
  ExpectSameRotation(Slerp(a, -b, 0.5f), AngleAxis(55, Up()));
  ExpectSameRotation(Lerp(a, -b, 0.5f), AngleAxis(55, Up()));
  ExpectSameRotation(Lerp(a, b, 5.0f), b);
  // A straight blend of two unit quaternions is shorter than 1, here about 0.94, so the result has
  // to be normalised again to remain a rotation.
  EXPECT_NEAR(glm::length(Lerp(a, b, 0.3f)), 1.0f, 1e-6f);
  EXPECT_NEAR(Angle(a, b), 90.0f, 1e-3f);
  // The tolerance is wide because an arccosine near 1 magnifies rounding: an error of 6e-8 in the
  // dot product already makes about 0.04 degrees.
  EXPECT_NEAR(Angle(a, -a), 0.0f, 0.1f);
}

TEST(MathScalar, LerpClampsAndUnclampedExtrapolates) {
  EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 0.25f), 2.5f);
  EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 3.0f), 4.0f);
  EXPECT_FLOAT_EQ(LerpUnclamped(2.0f, 4.0f, 3.0f), 8.0f);
  ExpectNear(Lerp(Vec3(0), Vec3(2, 4, 6), 2.0f), Vec3(2, 4, 6));
  ExpectNear(LerpUnclamped(Vec3(0), Vec3(2, 4, 6), -0.5f), Vec3(-1, -2, -3));
  EXPECT_EQ(Lerp(Vec2(0), Vec2(1, 2), 0.5f), Vec2(0.5f, 1.0f));
  EXPECT_FLOAT_EQ(InverseLerp(10, 20, 15), 0.5f);
  EXPECT_FLOAT_EQ(InverseLerp(10, 20, 30), 1.0f);
  // The range may run downwards: (12 - 20) / (10 - 20) = 0.8.
  EXPECT_FLOAT_EQ(InverseLerp(20, 10, 12), 0.8f);
  // An empty range would divide zero by zero, and gives 0 instead.
  EXPECT_FLOAT_EQ(InverseLerp(5, 5, 5), 0.0f);
  EXPECT_FLOAT_EQ(Clamp(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(Clamp(-5, 0, 3), 0);
  EXPECT_FLOAT_EQ(Clamp01(-0.1f), 0.0f);
  EXPECT_FLOAT_EQ(Clamp01(0.4f), 0.4f);
}

TEST(MathScalar, MoveTowardsNeverPassesTheTarget) {
  EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(MoveTowards(0, -10, 3), -3);
  EXPECT_FLOAT_EQ(MoveTowards(9, 10, 3), 10);
  ExpectNear(MoveTowards(Vec3(0), Vec3(0, 0, 10), 4), Vec3(0, 0, 4));
  // The target is 5 units away and the step is 6, so the result is the target itself.
  ExpectNear(MoveTowards(Vec3(0), Vec3(3, 4, 0), 6), Vec3(3, 4, 0));
  // Already there with a step of zero: the distance must not be used as a divisor.
  ExpectNear(MoveTowards(Vec3(1), Vec3(1), 0), Vec3(1));
}

TEST(MathAngles, RepeatAndDeltaAngleWrap) {
  struct RepeatCase {
    float t, length, expected;
  };
  // Negative input wraps upwards, so -10 becomes 350, and a length of zero gives 0 instead of a
  // division by zero.
  const RepeatCase repeats[] = {{370, 360, 10},   {-10, 360, 350}, {720, 360, 0},
                                {-1e-6f, 360, 0}, {2.5f, 1, 0.5f}, {3, 0, 0}};
  for (const auto& c : repeats) EXPECT_NEAR(Repeat(c.t, c.length), c.expected, 1e-3f) << c.t;
  // Adding 360 to -1e-6 rounds to exactly 360 in float, where neighbouring values are about 3e-5
  // apart. The result must still stay below the length.
  EXPECT_LT(Repeat(-1e-6f, 360), 360.0f);

  struct DeltaCase {
    float from, to, expected;
  };
  // The shorter way round is chosen: 0 to 181 is -179. An exact half turn comes out as +180, also
  // when the target is -540.
  const DeltaCase deltas[] = {{0, 90, 90},    {350, 10, 20},  {10, 350, -20},
                              {0, 180, 180},  {0, 181, -179}, {720, 30, 30},
                              {-90, 90, 180}, {45, 45, 0},    {0, -540, 180}};
  for (const auto& c : deltas) {
    const float d = DeltaAngle(c.from, c.to);
    EXPECT_NEAR(d, c.expected, 1e-3f) << c.from << " -> " << c.to;
    EXPECT_GE(d, -180.0f);
    EXPECT_LE(d, 180.0f);
  }
  // The result continues from the start angle and is not wrapped: half of the 20 degrees from 350
  // gives 360, not 0.
  EXPECT_NEAR(LerpAngle(350, 10, 0.5f), 360.0f, 1e-3f);
  // The factor 2 is clamped to 1, so the turn is the full -20 degrees and ends at -10.
  EXPECT_NEAR(LerpAngle(10, 350, 2.0f), -10.0f, 1e-3f);
  EXPECT_NEAR(MoveTowardsAngle(350, 10, 5), 355.0f, 1e-3f);
  // The step of 50 exceeds the 20 degrees left, so it stops at 350 + 20 = 370, which is the same
  // heading as 10.
  EXPECT_NEAR(MoveTowardsAngle(350, 10, 50), 370.0f, 1e-3f);
}

TEST(MathApproximately, ToleratesRoundingOnly) {
  EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
  // The allowed difference grows with the values: 0.5 passes at a million, while 0.001 fails at 1.
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_TRUE(Approximately(0.0f, 1e-7f));
  EXPECT_FALSE(Approximately(1.0f, 1.001f));
  EXPECT_FALSE(Approximately(0.0f, 1e-4f));
  const float inf = std::numeric_limits<float>::infinity();
  // Infinity minus infinity is NaN, so a test on the difference alone would reject equal
  // infinities.
  EXPECT_TRUE(Approximately(inf, inf));
  EXPECT_FALSE(Approximately(std::nanf(""), std::nanf("")));
}

// One step of the damping formula by hand, for a start at rest.
TEST(MathSmoothDamp, FirstStepMatchesTheFormula) {
  float v = 0.0f;
  const float out = SmoothDamp(0.0f, 10.0f, v, 0.5f, 0.1f);
  // omega is 2 / 0.5 = 4 and x is omega times the time step, 0.4. decay comes to about 0.670,
  // which puts the velocity near 10.73 and the position near 0.616 after this step.
  const float omega = 4.0f, x = 0.4f;
  const float decay = 1.0f / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = -10.0f, t = omega * change * 0.1f;
  EXPECT_FLOAT_EQ(v, (0 - omega * t) * decay);
  EXPECT_FLOAT_EQ(out, 10.0f + (change + t) * decay);
}

TEST(MathSmoothDamp, ConvergesWithoutOvershootAndStopsOnTarget) {
  float pos = 0.0f, vel = 0.0f;
  float last = pos;
  // Ten seconds of frames. Each position must lie between the previous one and the target, so
  // neither overshoot nor a swing back can hide in the final value.
  for (int i = 0; i < 600; ++i) {
    pos = SmoothDamp(pos, 10.0f, vel, 0.3f, 1.0f / 60.0f);
    ASSERT_LE(pos, 10.0f);
    ASSERT_GE(pos, last);
    last = pos;
  }
  EXPECT_NEAR(pos, 10.0f, 1e-3f);
  // Arriving fast would carry it past the target: it lands on it and stops instead.
  vel = 100.0f;
  EXPECT_FLOAT_EQ(SmoothDamp(0.0f, 1.0f, vel, 1.0f, 0.1f), 1.0f);
  // Speed left over here would push the value past the target on the next call.
  EXPECT_FLOAT_EQ(vel, 0.0f);
  // Coming down from above.
  vel = -50.0f;
  EXPECT_FLOAT_EQ(SmoothDamp(5.0f, 4.9f, vel, 0.1f, 0.1f), 4.9f);
  EXPECT_FLOAT_EQ(vel, 0.0f);
}

TEST(MathSmoothDamp, MaxSpeedLimitsTheApproach) {
  float pos = 0.0f, vel = 0.0f;
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 60; ++i) pos = SmoothDamp(pos, 1000.0f, vel, 0.5f, dt, 5.0f);
  EXPECT_LE(pos, 5.0f * 1.0f + 0.01f);  // one second at most 5 units per second
  // The lower bound makes sure that the limit slows the approach without stalling it.
  EXPECT_GT(pos, 3.0f);
  EXPECT_LE(vel, 5.0f + 1e-3f);
}

TEST(MathSmoothDamp, ZeroSmoothTimeIsFlooredAndDtZeroHolds) {
  float vel = 0.0f;
  // A smoothing time of zero would make the rate infinite. With the floor, one frame is enough to
  // arrive within the tolerance.
  EXPECT_NEAR(SmoothDamp(0.0f, 2.0f, vel, 0.0f, 1.0f / 60.0f), 2.0f, 1e-3f);
  vel = 1.5f;
  // With no time passing, both the position and the velocity of 1.5 have to survive the call.
  EXPECT_FLOAT_EQ(SmoothDamp(3.0f, 8.0f, vel, 0.2f, 0.0f), 3.0f);
  EXPECT_FLOAT_EQ(vel, 1.5f);
}

TEST(MathSmoothDamp, VectorVersionMatchesScalarOnAnAxisAndClampsLength) {
  Vec3 pos(0), vel(0);
  float spos = 0.0f, svel = 0.0f;
  for (int i = 0; i < 30; ++i) {
    pos = SmoothDamp(pos, Vec3(0, 0, 10), vel, 0.4f, 1.0f / 30.0f);
    spos = SmoothDamp(spos, 10.0f, svel, 0.4f, 1.0f / 30.0f);
  }
  EXPECT_NEAR(pos.z, spos, 1e-4f);
  EXPECT_NEAR(vel.z, svel, 1e-4f);
  EXPECT_FLOAT_EQ(pos.x, 0.0f);

  pos = Vec3(0);
  vel = Vec3(0);
  // The target lies 1000 units away with x and z at 600 to 800. Limiting each axis by itself would
  // move both at the same speed and give a ratio of 1 instead of 0.75.
  for (int i = 0; i < 60; ++i) pos = SmoothDamp(pos, Vec3(600, 0, 800), vel, 0.5f, 1.0f / 60, 2.0f);
  EXPECT_LE(glm::length(pos), 2.0f + 0.01f);
  // Its direction is kept while limited.
  EXPECT_NEAR(pos.x / pos.z, 0.75f, 1e-4f);

  vel = Vec3(100, 0, 100);
  // The overshoot check works on the vector as a whole: it lands on the target and the velocity is
  // cleared on all axes.
  EXPECT_EQ(SmoothDamp(Vec3(0), Vec3(1, 0, 1), vel, 1.0f, 0.1f), Vec3(1, 0, 1));
  EXPECT_EQ(vel, Vec3(0));
}

TEST(MathSmoothDamp, AngleVersionTurnsTheShortWay) {
  float angle = 350.0f, vel = 0.0f;
  for (int i = 0; i < 300; ++i) angle = SmoothDampAngle(angle, 10.0f, vel, 0.2f, 1.0f / 60.0f);
  // Turning from 350 to 10 goes up by 20 and ends at 370, unwrapped, so a caller that needs 0 to
  // 360 has to wrap it.
  EXPECT_NEAR(angle, 370.0f, 1e-2f);
  EXPECT_NEAR(DeltaAngle(angle, 10.0f), 0.0f, 1e-2f);
}

TEST(MathRounding, HalvesGoToTheEvenNeighbour) {
  struct Case {
    float in;
    int out;
  };
  // The largest float below 0.5 must give 0, although adding 0.5 to it rounds up to 1. Likewise
  // 8388609 has no room for a fraction, and adding 0.5 would turn it into 8388610.
  const Case cases[] = {{0.5f, 0},
                        {1.5f, 2},
                        {2.5f, 2},
                        {3.5f, 4},
                        {-0.5f, 0},
                        {-1.5f, -2},
                        {-2.5f, -2},
                        {0.49999997f, 0},
                        {2.6f, 3},
                        {-2.6f, -3},
                        {-0.2f, 0},
                        {1e-30f, 0},
                        {16777216.0f, 16777216},
                        {8388609.0f, 8388609}};
  for (const Case& c : cases) {
    EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
    EXPECT_EQ(RoundHalfEven(c.in), static_cast<float>(c.out)) << c.in;
  }
  // -0.5 rounds to plain zero, not to the negative zero that would keep the sign bit.
  EXPECT_FALSE(std::signbit(RoundHalfEven(-0.5f)));
  EXPECT_TRUE(std::isinf(RoundHalfEven(std::numeric_limits<float>::infinity())));
}

TEST(MathRounding, ToIntFunctionsSaturate) {
  const float inf = std::numeric_limits<float>::infinity();
  // Converting a float outside the range of int is undefined in C++, so the value must be limited
  // before the cast. NaN has no nearest integer and gives 0.
  EXPECT_EQ(RoundToInt(3e9f), INT_MAX);
  EXPECT_EQ(RoundToInt(-3e9f), INT_MIN);
  EXPECT_EQ(FloorToInt(inf), INT_MAX);
  EXPECT_EQ(CeilToInt(-inf), INT_MIN);
  EXPECT_EQ(RoundToInt(std::nanf("")), 0);
  // Floor goes down and not towards zero, where a plain cast would give 0.
  EXPECT_EQ(FloorToInt(-0.5f), -1);
  EXPECT_EQ(FloorToInt(2.99f), 2);
  EXPECT_EQ(CeilToInt(2.01f), 3);
  EXPECT_EQ(CeilToInt(-2.99f), -2);
}

}  // namespace
}  // namespace pc
