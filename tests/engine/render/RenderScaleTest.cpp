// The render scale: which one is in effect, how far it may go, and the size of the scaled views.
#include "engine/render/RenderScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace eng {
namespace {

// Pins down static scale state that outlives a single test, so each test starts and ends with a
// reset; otherwise a choice made in one would leak into the next. The platform's automatic scale
// and an optional choice are kept apart, and the choice wins while it stands. Incoming scales are
// clamped, and a clamped scale then gives the size in whole pixels.
class RenderScaleTest : public ::testing::Test {
  protected:
    void SetUp() override { RenderScale::reset(); }
    void TearDown() override { RenderScale::reset(); }
};

TEST_F(RenderScaleTest, AChosenScaleWinsOverThePlatformsUntilTheChoiceIsCleared) {
    EXPECT_FLOAT_EQ(RenderScale::current(), 1.0f) << "nothing chosen on the desktop: full";
    EXPECT_FALSE(RenderScale::chosen());
    RenderScale::setAutomatic(0.75f);
    EXPECT_FLOAT_EQ(RenderScale::current(), 0.75f);
    RenderScale::choose(0.5f);
    EXPECT_TRUE(RenderScale::chosen());
    EXPECT_FLOAT_EQ(RenderScale::current(), 0.5f);
    RenderScale::setAutomatic(1.0f);
    EXPECT_FLOAT_EQ(RenderScale::current(), 0.5f) << "the platform does not overrule a choice";
    RenderScale::clearChoice();
    EXPECT_FLOAT_EQ(RenderScale::current(), 1.0f);
    RenderScale::choose(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(RenderScale::chosen()) << "a value that is not a number chooses nothing";
}

// The range runs from 0.25 to 1: zero, negatives and minus infinity land on the low end, infinity
// on the high end. NaN has no place in that order, so it gets its own answer, full scale.
TEST_F(RenderScaleTest, ScalesAreKeptWithinWhatTheRendererDraws) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float in, out;
    } cases[] = {{0.75f, 0.75f}, {0.0f, 0.25f},
                 {-3.0f, 0.25f}, {0.1f, 0.25f},
                 {2.0f, 1.0f},   {inf, 1.0f},
                 {-inf, 0.25f},  {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(RenderScale::clamp(c.in), c.out) << c.in;
    RenderScale::choose(4.0f);
    EXPECT_FLOAT_EQ(RenderScale::current(), 1.0f);
    RenderScale::setAutomatic(0.0f);
    EXPECT_FLOAT_EQ(RenderScale::automatic(), 0.25f);
}

TEST_F(RenderScaleTest, TheScaledViewsSizeRoundsEachSideAndNeverVanishes) {
    struct Case {
        int w, h;
        float s;
        glm::ivec2 want;
    } cases[] = {
        {1280, 720, 1.0f, {1280, 720}}, {1280, 720, 0.75f, {960, 540}},
        {1280, 720, 0.5f, {640, 360}},  {2401, 1081, 0.75f, {1801, 811}},
        {915, 412, 0.5f, {458, 206}},   {1, 1, 0.25f, {1, 1}},
        {3, 0, 0.5f, {2, 1}},           {1280, 720, 9.0f, {1280, 720}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RenderScale::targetSize(c.w, c.h, c.s), c.want)
            << c.w << "x" << c.h << " at " << c.s;
}

}  // namespace
}  // namespace eng
