/*
 * Checks the quaternion and vector helpers: building turns from Euler angles, an axis or a look
 * direction, reading the angles back, and blending or stepping between values. Rotations are
 * mostly compared by the angle between them, because different quaternions or angle triples can
 * stand for one turn. The one-axis path of euler() is held to a stricter rule and must match the
 * full product bit for bit. Random cases use fixed seeds.
 */
#include "engine/math/Math.h"
#include "engine/math/Rotation.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>

namespace glm {
// Readable failure messages for the vectors under test.
inline void PrintTo(const vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace glm

namespace eng::math {
namespace {

// X is right, Y is up and Z is forward, so a positive yaw of 90 degrees carries forward onto
// right.
const glm::vec3 kRight(1, 0, 0), kUp(0, 1, 0), kForward(0, 0, 1);

::testing::AssertionResult vecNear(glm::vec3 a, glm::vec3 b, float tol = 1e-5f) {
    // A NaN distance fails this comparison and so falls through to the failure below.
    if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// Same rotation: q and -q are equal turns.
::testing::AssertionResult sameRotation(glm::quat a, glm::quat b, float tolDegrees = 1e-3f) {
    // Relies on angle() from the code under test, which QuaternionAngleTest checks by itself.
    const float d = angle(a, b);
    if (d <= tolDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << d << " degrees";
}

// A vector and where it must end up after the turn, with the angles given as pitch, yaw and roll
// in degrees.
struct TurnCase {
    glm::vec3 degrees;
    glm::vec3 in;
    glm::vec3 out;
};

class EulerOrderTest : public ::testing::TestWithParam<TurnCase> {};

// Each case with two angles tells ZXY apart from the other orders.
TEST_P(EulerOrderTest, AppliesZThenXThenY) {
    const auto& c = GetParam();
    EXPECT_TRUE(vecNear(euler(c.degrees) * c.in, c.out));
}

// For {90, 90, 0}, X goes first and takes forward to -up, which the turn about Y leaves alone.
// With Y first, forward would become right, and X would leave it there.
INSTANTIATE_TEST_SUITE_P(Table, EulerOrderTest,
                         ::testing::Values(TurnCase{{0, 90, 0}, kForward, kRight},   // yaw right
                                           TurnCase{{90, 0, 0}, kForward, -kUp},     // pitch down
                                           TurnCase{{0, 0, 90}, kRight, kUp},        // roll
                                           TurnCase{{90, 90, 0}, kForward, -kUp},    // X before Y
                                           TurnCase{{0, 90, 90}, kRight, kUp},       // Z before Y
                                           TurnCase{{90, 0, 90}, kRight, kForward},  // Z before X
                                           TurnCase{{0, -90, 0}, kForward, -kRight},
                                           TurnCase{{0, 180, 0}, kRight, -kRight}));

// euler() as three axis turns multiplied out: the one-axis shortcut must give these very bits, or
// a seeded ride (coins and wheels turn about one axis every frame) would drift from its replay.
glm::quat eulerByProducts(glm::vec3 d) {
    const glm::quat qx = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
    // The rightmost factor acts first, so this is Z, then X, then Y. Float products depend on
    // grouping, so regrouping the factors could change the last bits.
    return qy * qx * qz;
}

bool sameBits(glm::quat a, glm::quat b) {
    // Comparing bytes tells 0.0 from -0.0, which == would not.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Runs hand-picked edge angles on all three axes, then random ones, against the three-factor
// product above.
TEST(EulerTest, OneAxisTurnsMatchTheFullProductToTheBit) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Covers quarter and full turns, values too small to change a cosine, a subnormal, huge
    // angles, both zeros and both infinities.
    const float angles[] = {1.0f,   -1.0f,  3.0f,   -0.75f, 90.0f,  180.0f,  -180.0f,
                            270.0f, 359.9f, 360.0f, 720.0f, 1e-30f, -1e-30f, 1e-45f,
                            4.7e5f, -1e9f,  3e38f,  -0.0f,  0.0f,   inf,     -inf};
    // With either zero the turn is about one axis at most, and both signs are tried because a
    // zero's sign can survive into the result's bits. With 2 the other axes turn too, so the
    // general path is compared as well.
    const float others[] = {0.0f, -0.0f, 2.0f};
    for (int axis = 0; axis < 3; ++axis) {
        for (float a : angles) {
            for (float o : others) {
                glm::vec3 d(o);
                d[axis] = a;
                const glm::quat got = euler(d), want = eulerByProducts(d);
                // An infinite angle has no sine or cosine and gives NaN. NaNs may differ in their
                // bits, so it is enough that both results have one in w.
                EXPECT_TRUE(sameBits(got, want) || (std::isnan(got.w) && std::isnan(want.w)))
                    << "axis " << axis << " angle " << a << " others " << o;
            }
        }
    }
    // Random turns about each axis, the way a frame's spin step varies.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> deg(-2000.0f, 2000.0f);
    // The axis changes with i, 10000 turns for each. ASSERT stops at the first mismatch instead of
    // reporting thousands.
    for (int i = 0; i < 30000; ++i) {
        glm::vec3 d(0.0f);
        d[i % 3] = deg(rng);
        ASSERT_TRUE(sameBits(euler(d), eulerByProducts(d))) << d[i % 3];
    }
    EXPECT_TRUE(std::isnan(euler({nan, 0, 0}).w));
}

// Pitch stays within 85 degrees of level, since yaw and roll can no longer be told apart at 90.
TEST(EulerAnglesTest, RoundTripsAwayFromThePoles) {
    for (float x = -85; x <= 85; x += 17)
        for (float y = -350; y <= 350; y += 70)
            for (float z = -170; z <= 180; z += 50) {
                const glm::vec3 back = eulerAngles(euler({x, y, z}));
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(back[i], 0.0f);
                    EXPECT_LT(back[i], 360.0f);
                }
                const glm::vec3 in(x, y, z);
                // The angles come back in [0, 360), so -85 returns as 275. deltaAngle compares
                // them across that wrap.
                EXPECT_NEAR(deltaAngle(back.x, in.x), 0.0f, 2e-3f) << x << " " << y << " " << z;
                EXPECT_NEAR(deltaAngle(back.y, in.y), 0.0f, 2e-3f) << x << " " << y << " " << z;
                EXPECT_NEAR(deltaAngle(back.z, in.z), 0.0f, 2e-3f) << x << " " << y << " " << z;
            }
}

// Negative angles come back as their positive equivalents: -30 as 330 and -45 as 315.
TEST(EulerAnglesTest, GivesUnityStyleRangesForSimpleTurns) {
    EXPECT_TRUE(vecNear(eulerAngles(angleAxis(-30, kUp)), {0, 330, 0}, 1e-3f));
    EXPECT_TRUE(vecNear(eulerAngles(angleAxis(45, kRight)), {45, 0, 0}, 1e-3f));
    EXPECT_TRUE(vecNear(eulerAngles(angleAxis(-45, kRight)), {315, 0, 0}, 1e-3f));
    EXPECT_TRUE(vecNear(eulerAngles(glm::quat(1, 0, 0, 0)), {0, 0, 0}));
}

// With the pitch at 90 or -90, yaw and roll turn about the same line and only their combination
// can be recovered. Yaw 30 with roll 25 comes back as yaw 5 when pitching down, 30 - 25, and as
// yaw 55 when pitching up, 30 + 25.
TEST(EulerAnglesTest, PolesPutTheWholeTurnInYaw) {
    for (float pitch : {90.0f, -90.0f})
        for (float yaw : {0.0f, 30.0f, 200.0f})
            for (float roll : {0.0f, 25.0f, -140.0f}) {
                const glm::quat q = euler({pitch, yaw, roll});
                const glm::vec3 e = eulerAngles(q);
                EXPECT_NEAR(e.x, pitch > 0 ? 90.0f : 270.0f, 1e-3f);
                // Exact, not near: the roll is set to zero here rather than computed.
                EXPECT_EQ(e.z, 0.0f);
                EXPECT_GE(e.y, 0.0f);
                EXPECT_LT(e.y, 360.0f);
                EXPECT_TRUE(sameRotation(euler(e), q)) << pitch << " " << yaw << " " << roll;
            }
}

// Compares turns and not angles, because two triples can mean one turn: pitch 100 alone equals
// pitch 80 with yaw 180 and roll 180.
TEST(EulerAnglesTest, AnyRotationComesBackAsTheSameTurn) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> comp(-1.0f, 1.0f);
    for (int i = 0; i < 500; ++i) {
        const glm::quat q = glm::normalize(glm::quat(comp(rng), comp(rng), comp(rng), comp(rng)));
        EXPECT_TRUE(sameRotation(euler(eulerAngles(q)), q, 2e-3f)) << i;
    }
    // Unnormalised input is read as its direction.
    EXPECT_TRUE(vecNear(eulerAngles(glm::quat(2, 0, 0, 0)), {0, 0, 0}));
}

// An axis of length 5 must turn exactly as a unit one does. A zero axis has no direction, and the
// answer is then no turn at all.
TEST(AngleAxisTest, NormalisesTheAxisAndIgnoresAZeroOne) {
    EXPECT_TRUE(vecNear(angleAxis(90, {0, 5, 0}) * kForward, kRight));
    EXPECT_TRUE(sameRotation(angleAxis(90, {0, 0, 0}), glm::quat(1, 0, 0, 0)));
}

TEST(QuaternionAngleTest, MeasuresTheSmallestTurn) {
    const glm::quat id(1, 0, 0, 0);
    EXPECT_NEAR(angle(id, angleAxis(90, kUp)), 90.0f, 1e-4f);
    EXPECT_NEAR(angle(id, angleAxis(270, kUp)), 90.0f, 1e-4f);
    EXPECT_NEAR(angle(angleAxis(10, kRight), angleAxis(10, kRight)), 0.0f, 1e-4f);
    // The cosine of half this angle is about 1 - 4e-9, which a float rounds to 1. Taking the arc
    // cosine of the dot product alone would therefore give 0.
    EXPECT_NEAR(angle(angleAxis(0.01f, kRight), id), 0.01f, 1e-5f);  // precise for small turns
    const glm::quat q = euler({10, 20, 30});
    EXPECT_NEAR(angle(q, -q), 0.0f, 1e-4f);
}

// The blends run from no turn to 120 degrees about up, wide enough for the uneven speed of nlerp
// to show clearly.
class QuatBlendTest : public ::testing::Test {
  protected:
    const glm::quat a = glm::quat(1, 0, 0, 0);
    const glm::quat b = angleAxis(120, kUp);
};

TEST_F(QuatBlendTest, EndpointsAndClamping) {
    // Taking both addresses in one list works only while the two functions share a signature and
    // neither is overloaded.
    for (auto blend : {&slerp, &nlerp}) {
        EXPECT_TRUE(sameRotation(blend(a, b, 0.0f), a));
        EXPECT_TRUE(sameRotation(blend(a, b, 1.0f), b));
        EXPECT_TRUE(sameRotation(blend(a, b, -3.0f), a));
        EXPECT_TRUE(sameRotation(blend(a, b, 4.0f), b));
        // A straight mix of two unit quaternions is shorter than 1, so nlerp has to scale its
        // result back.
        EXPECT_NEAR(glm::length(blend(a, b, 0.3f)), 1.0f, 1e-6f);
    }
}

TEST_F(QuatBlendTest, MidpointIsHalfTheTurn) {
    EXPECT_TRUE(sameRotation(slerp(a, b, 0.5f), angleAxis(60, kUp)));
    EXPECT_TRUE(sameRotation(nlerp(a, b, 0.5f), angleAxis(60, kUp)));
}

// A quarter of the way should be 30 degrees. nlerp mixes to (0.875, 0.217) in w and y, which is a
// turn of about 27.8 degrees, so it misses by more than 1.
TEST_F(QuatBlendTest, SlerpTurnsAtConstantSpeedAndNlerpDoesNot) {
    EXPECT_NEAR(angle(a, slerp(a, b, 0.25f)), 30.0f, 1e-3f);
    EXPECT_GT(std::fabs(angle(a, nlerp(a, b, 0.25f)) - 30.0f), 1.0f);
}

// Blended without a sign flip, the path from a to -b would cover 240 degrees and be at -120
// halfway instead of at 60.
TEST_F(QuatBlendTest, BothTakeTheShortWay) {
    // -b is the same turn as b; blending towards it must not swing the long way round.
    EXPECT_TRUE(sameRotation(slerp(a, -b, 0.5f), angleAxis(60, kUp)));
    EXPECT_TRUE(sameRotation(nlerp(a, -b, 0.5f), angleAxis(60, kUp)));
    // 300 degrees one way is 60 the other.
    EXPECT_TRUE(sameRotation(slerp(a, angleAxis(300, kUp), 0.5f), angleAxis(-30, kUp)));
}

// Direction and length are blended separately: lengths 2 and 4 meet at 3 while the direction goes
// half of the right angle. The factor is clamped, so 7 gives the end vector and -1 the start.
TEST(SlerpVectorTest, InterpolatesDirectionOnTheSphereAndLengthLinearly) {
    const glm::vec3 mid = slerpVector(kRight * 2.0f, kForward * 4.0f, 0.5f);
    EXPECT_NEAR(glm::length(mid), 3.0f, 1e-5f);
    EXPECT_TRUE(vecNear(glm::normalize(mid), glm::normalize(kRight + kForward)));
    const glm::vec3 quarter = slerpVector(kRight, kForward, 0.25f);  // 22.5 degrees along
    EXPECT_TRUE(vecNear(quarter, {std::cos(0.3926991f), 0, std::sin(0.3926991f)}));
    EXPECT_TRUE(vecNear(slerpVector(kRight, kForward * 2.0f, 7.0f), kForward * 2.0f));
    EXPECT_TRUE(vecNear(slerpVector(kRight, kForward * 2.0f, -1.0f), kRight));
}

TEST(SlerpVectorTest, HandlesParallelOppositeAndZeroVectors) {
    EXPECT_TRUE(vecNear(slerpVector(kRight, kRight * 3.0f, 0.5f), kRight * 2.0f));
    // Opposite vectors do not settle which way round to go, so only the length, (1 + 3) / 2 = 2,
    // and the right angle to the start are checked.
    const glm::vec3 half = slerpVector(kRight, -kRight * 3.0f, 0.5f);
    EXPECT_NEAR(glm::length(half), 2.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(half, kRight), 0.0f, 1e-5f);  // a quarter turn off either end
    EXPECT_TRUE(vecNear(slerpVector(kRight, -kRight, 1.0f), -kRight));
    // A zero vector has no direction to turn from, so the result is a plain linear mix: half of
    // length 2 is 1, and below, 2 * 0.75 is 1.5.
    EXPECT_TRUE(vecNear(slerpVector({0, 0, 0}, kForward * 2.0f, 0.5f), kForward));
    EXPECT_TRUE(vecNear(slerpVector(kUp * 2.0f, {0, 0, 0}, 0.25f), kUp * 1.5f));
    // The two are only about 0.0001 radians apart, where dividing by the sine of the angle is at
    // its most delicate.
    const glm::vec3 tiny = slerpVector(kRight, glm::normalize(glm::vec3(1, 1e-4f, 0)), 0.5f);
    EXPECT_FALSE(std::isnan(tiny.x));
    EXPECT_NEAR(glm::length(tiny), 1.0f, 1e-6f);
}

// The distance is 10, so a step of 10 or 25 must return the target itself, bit for bit and not
// merely close. A step of -2 backs away from it, from z = 1 to -1.
TEST(MoveTowardsVectorTest, StepsAlongTheLineAndLandsExactlyInsteadOfOvershooting) {
    const glm::vec3 from(1, 1, 1), to(1, 1, 11);
    EXPECT_TRUE(vecNear(moveTowards(from, to, 4.0f), {1, 1, 5}));
    EXPECT_EQ(moveTowards(from, to, 10.0f), to);
    EXPECT_EQ(moveTowards(from, to, 25.0f), to);
    // Start and target coincide, so there is no direction to normalise and the result must still
    // be the target.
    EXPECT_EQ(moveTowards(to, to, 0.0f), to);
    EXPECT_TRUE(vecNear(moveTowards(from, to, -2.0f), {1, 1, -1}));
}

TEST(LookRotationTest, TurnsForwardOntoTheGivenDirection) {
    EXPECT_TRUE(sameRotation(lookRotation(kForward), glm::quat(1, 0, 0, 0)));
    EXPECT_TRUE(sameRotation(lookRotation(kRight), euler({0, 90, 0})));
    EXPECT_TRUE(sameRotation(lookRotation(-kForward), euler({0, 180, 0})));
    EXPECT_TRUE(sameRotation(lookRotation(-kUp), euler({90, 0, 0})));
    const glm::vec3 f = glm::normalize(glm::vec3(1, 2, 3));
    const glm::vec3 up(0.2f, 1, 0);
    // The direction has length 5 and the up vector is neither unit nor at a right angle to it;
    // both are allowed.
    const glm::quat q = lookRotation(f * 5.0f, up);
    EXPECT_TRUE(vecNear(q * kForward, f));
    EXPECT_NEAR(glm::dot(q * kUp, f), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(q * kRight, up), 0.0f, 1e-5f);  // up stays in the look's plane
    // The two checks before this one would also accept an upside-down result; the sign rules that
    // out.
    EXPECT_GT(glm::dot(q * kUp, up), 0.0f);
}

// When up is parallel to the look direction or zero, the roll about that direction is left open,
// so only where forward ends up is checked. A zero direction gives no turn.
TEST(LookRotationTest, DegenerateInputsGiveAUsableRotation) {
    EXPECT_TRUE(sameRotation(lookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0)));
    EXPECT_TRUE(vecNear(lookRotation(kUp, kUp) * kForward, kUp));
    EXPECT_TRUE(vecNear(lookRotation(-kForward, -kForward) * kForward, -kForward));
    EXPECT_TRUE(vecNear(lookRotation(kRight, {0, 0, 0}) * kForward, kRight));
}

}  // namespace
}  // namespace eng::math
