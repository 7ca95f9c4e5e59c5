/*
 * Checks the scalar math helpers: rounding, interpolation, stepping and angle wrapping. Rounding
 * and wrapping run from tables of inputs and expected results, the rest from single assertions.
 * Exact comparison is used where a result must land on a value, a tolerance where float error is
 * expected.
 */
#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace eng::math {
namespace {

struct RoundCase {
    double in;
    double out;
};

class RoundHalfEvenTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenTest, RoundsHalvesToEvenNeighbour) {
    const auto [in, out] = GetParam();
    const double r = roundHalfEven(in);
    EXPECT_EQ(r, out) << in;
    // 0.0 and -0.0 compare equal, so the sign is checked apart: -0.5 has to round to -0.0.
    EXPECT_EQ(std::signbit(r), std::signbit(out)) << in;
    // The same row also runs through the float version, so a new input must still round the same
    // way after narrowing to float. 1048576.5 does, as a float holds it exactly.
    EXPECT_EQ(roundToInt(static_cast<float>(in)), static_cast<int>(out)) << in;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoundHalfEvenTest,
    ::testing::Values(RoundCase{0.5, 0.0}, RoundCase{1.5, 2.0}, RoundCase{2.5, 2.0},
                      RoundCase{3.5, 4.0}, RoundCase{-0.5, -0.0}, RoundCase{-1.5, -2.0},
                      RoundCase{-2.5, -2.0}, RoundCase{0.0, 0.0}, RoundCase{2.4, 2.0},
                      RoundCase{2.6, 3.0}, RoundCase{-2.6, -3.0}, RoundCase{-0.2, -0.0},
                      RoundCase{0.49999997, 0.0}, RoundCase{1048576.5, 1048576.0},
                      RoundCase{1048577.5, 1048578.0}));

// 3e9 is above INT_MAX (2147483647), and a plain cast of such a float to int is undefined
// behaviour, as is one of NaN.
TEST(RoundToIntTest, SaturatesOutOfRangeAndMapsNanToZero) {
    EXPECT_EQ(roundToInt(3e9f), INT_MAX);
    EXPECT_EQ(roundToInt(-3e9f), INT_MIN);
    EXPECT_EQ(roundToInt(std::numeric_limits<float>::infinity()), INT_MAX);
    EXPECT_EQ(roundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(InterpolationTest, LerpClampsItsFactorAndLerpUnclampedDoesNot) {
    EXPECT_FLOAT_EQ(lerp(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(lerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(lerpUnclamped(2.0f, 4.0f, -1.0f), 0.0f);
}

TEST(InterpolationTest, InverseLerpClampsAndHandlesEqualEnds) {
    EXPECT_FLOAT_EQ(inverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    // The ends may run downwards: (12.5 - 20) / (10 - 20) = 0.75.
    EXPECT_FLOAT_EQ(inverseLerp(20.0f, 10.0f, 12.5f), 0.75f);
    EXPECT_FLOAT_EQ(inverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    EXPECT_FLOAT_EQ(inverseLerp(10.0f, 20.0f, 0.0f), 0.0f);
    // Equal ends would divide by zero, and the result is defined as 0 instead.
    EXPECT_FLOAT_EQ(inverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
    EXPECT_FLOAT_EQ(clamp01(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(clamp01(0.3f), 0.3f);
    EXPECT_FLOAT_EQ(clamp01(7.0f), 1.0f);
}

TEST(MoveTowardsScalarTest, StopsAtTargetAndStepsByMaxDelta) {
    EXPECT_FLOAT_EQ(moveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(moveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(moveTowards(9.0f, 10.0f, 3.0f), 10.0f);  // would overshoot: lands exactly
    EXPECT_EQ(moveTowards(10.0f, 10.0f, 0.0f), 10.0f);
    EXPECT_FLOAT_EQ(moveTowards(0.0f, 10.0f, -2.0f), -2.0f);  // negative moves away
}

// Shared by three suites that read the first two numbers differently: value and length, start and
// target angle, dividend and divisor.
struct AngleCase {
    float a;
    float b;
    float expected;
};

class RepeatTest : public ::testing::TestWithParam<AngleCase> {};
TEST_P(RepeatTest, WrapsIntoRangeNeverNegative) {
    const auto [t, length, expected] = GetParam();
    EXPECT_NEAR(repeat(t, length), expected, 1e-4f) << t << " " << length;
}
// Negative inputs are lifted into the range: -370 + 2 * 360 = 350. A whole multiple of the length,
// such as 720, gives 0 and not the length.
INSTANTIATE_TEST_SUITE_P(Table, RepeatTest,
                         ::testing::Values(AngleCase{370, 360, 10}, AngleCase{-10, 360, 350},
                                           AngleCase{-370, 360, 350}, AngleCase{720, 360, 0},
                                           AngleCase{2.5f, 1, 0.5f}, AngleCase{-0.25f, 1, 0.75f}));

class DeltaAngleTest : public ::testing::TestWithParam<AngleCase> {};
TEST_P(DeltaAngleTest, TakesTheShortWayRound) {
    const auto [from, to, expected] = GetParam();
    EXPECT_NEAR(deltaAngle(from, to), expected, 1e-4f) << from << " -> " << to;
}
// Half a turn comes out as +180 from either side, so the range is open at -180 and closed at 180.
// One degree further, 181 turns into -179.
INSTANTIATE_TEST_SUITE_P(Table, DeltaAngleTest,
                         ::testing::Values(AngleCase{350, 10, 20}, AngleCase{10, 350, -20},
                                           AngleCase{0, 180, 180}, AngleCase{0, -180, 180},
                                           AngleCase{0, 181, -179}, AngleCase{720, 30, 30},
                                           AngleCase{-30, 1050, 0}));

class FmodSignedTest : public ::testing::TestWithParam<AngleCase> {};
TEST_P(FmodSignedTest, KeepsTheDividendsSign) {
    const auto [a, b, expected] = GetParam();
    EXPECT_FLOAT_EQ(fmodSigned(a, b), expected) << a << " % " << b;
}
// The divisor's sign has no effect: 7.5 by -2 leaves 1.5. This is where it differs from repeat(),
// which takes -10 over 360 to 350.
INSTANTIATE_TEST_SUITE_P(Table, FmodSignedTest,
                         ::testing::Values(AngleCase{-190, 360, -190}, AngleCase{-540, 360, -180},
                                           AngleCase{540, 360, 180}, AngleCase{-720, 360, 0},
                                           AngleCase{7.5f, -2, 1.5f}, AngleCase{-7.5f, 2, -1.5f}));

}  // namespace
}  // namespace eng::math
