/*
 * Runs easing curves through real tweens and checks the values they deliver against a table that
 * says how each curve should look. The parameterised test steps a one-second tween from 0 to 1,
 * collects one sample a frame, then works out the extremes, any reversal and the quarter-way value
 * from the samples. The plain tests after it cover ranges that run downwards, the default curve
 * and the lookup by name. The sample indices stand for times, so the checks depend on the
 * fixture's 60 frames a second.
 */
#include "TweenFixture.h"

#include <algorithm>

using namespace eng;
using namespace eng::test;

namespace {

// How a curve travels between its ends.
enum class Shape {
    Monotonic,   // never turns back, stays within the ends
    Bouncing,    // turns back but stays within the ends
    BelowStart,  // dips under the start
    AboveEnd,    // overshoots the end
    BothSides,   // does both
};
// Where it is a quarter of the way through.
enum class Side { Slow, Fast, Even };

struct Curve {
    Ease ease;
    Shape shape;
    Side side;
    // Doubles as the test's name suffix, so it must be unique and hold only characters googletest
    // accepts. An "InOut" prefix also turns on the halfway check.
    const char* name;
};

// TweenTest already derives from testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class EaseCurves : public TweenTest, public ::testing::WithParamInterface<Curve> {};

// In-out rows are Slow because the quarter point is the middle of their ease-in half: an in-out
// quad gives 2 * 0.25 * 0.25 = 0.125, below the 0.2 limit.
const Curve kCurves[] = {
    {Ease::Linear, Shape::Monotonic, Side::Even, "Linear"},
    {Ease::InQuad, Shape::Monotonic, Side::Slow, "InQuad"},
    {Ease::OutQuad, Shape::Monotonic, Side::Fast, "OutQuad"},
    {Ease::InOutQuad, Shape::Monotonic, Side::Slow, "InOutQuad"},
    {Ease::InCubic, Shape::Monotonic, Side::Slow, "InCubic"},
    {Ease::OutCubic, Shape::Monotonic, Side::Fast, "OutCubic"},
    {Ease::InOutCubic, Shape::Monotonic, Side::Slow, "InOutCubic"},
    {Ease::InSine, Shape::Monotonic, Side::Slow, "InSine"},
    {Ease::OutSine, Shape::Monotonic, Side::Fast, "OutSine"},
    {Ease::InOutSine, Shape::Monotonic, Side::Slow, "InOutSine"},
    {Ease::InExpo, Shape::Monotonic, Side::Slow, "InExpo"},
    {Ease::OutExpo, Shape::Monotonic, Side::Fast, "OutExpo"},
    {Ease::InOutExpo, Shape::Monotonic, Side::Slow, "InOutExpo"},
    {Ease::InBack, Shape::BelowStart, Side::Slow, "InBack"},
    {Ease::OutBack, Shape::AboveEnd, Side::Fast, "OutBack"},
    {Ease::InOutBack, Shape::BothSides, Side::Slow, "InOutBack"},
    {Ease::InBounce, Shape::Bouncing, Side::Slow, "InBounce"},
    {Ease::OutBounce, Shape::Bouncing, Side::Fast, "OutBounce"},
    {Ease::InOutBounce, Shape::Bouncing, Side::Slow, "InOutBounce"},
    {Ease::InElastic, Shape::BelowStart, Side::Slow, "InElastic"},
    {Ease::OutElastic, Shape::AboveEnd, Side::Fast, "OutElastic"},
    {Ease::InOutElastic, Shape::BothSides, Side::Slow, "InOutElastic"},
};

}  // namespace

// A one-second value tween from 0 to 1, sampled every frame.
TEST_P(EaseCurves, EndExactlyOnTheTargetWithTheCurvesShape) {
    const Curve c = GetParam();
    auto& owner = object();
    // Gets one entry a frame, so v[i] is the value at (i + 1) / 60 seconds.
    std::vector<float> v;
    int completions = 0;
    const TweenId id = tweener.valueTo(owner, 0.0f, 1.0f,
                                       {.duration = 1.0,
                                        .ease = c.ease,
                                        .completed = [&] { ++completions; },
                                        .updated = [&](float x) { v.push_back(x); }});
    // Stops one frame short of the full second, so an early completion would show here.
    frames(59);
    EXPECT_TRUE(tweener.isRunning(id));
    EXPECT_EQ(completions, 0);
    frames(1);
    // An assert rather than an expect, because the fixed indices and back() below would read
    // outside a shorter vector.
    ASSERT_EQ(v.size(), 60u);
    EXPECT_EQ(v.back(), 1.0f) << "the last value is the exact target";
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweener.isRunning(id));

    const float lo = *std::min_element(v.begin(), v.end());
    const float hi = *std::max_element(v.begin(), v.end());
    // Finds a neighbouring pair whose first value is greater than its second. Equal neighbours do
    // not count, so a flat stretch still passes as monotonic.
    const bool turnsBack = std::adjacent_find(v.begin(), v.end(), std::greater<float>()) != v.end();
    switch (c.shape) {
        case Shape::Monotonic:
            EXPECT_FALSE(turnsBack);
            EXPECT_GE(lo, 0.0f);
            EXPECT_LE(hi, 1.0f);
            break;
        case Shape::Bouncing:
            EXPECT_TRUE(turnsBack);
            EXPECT_GE(lo, 0.0f);
            EXPECT_LE(hi, 1.0f);
            break;
        case Shape::BelowStart:
            // The margin of 0.01 here and above the end asks for a real excursion, which rounding
            // alone could not produce.
            EXPECT_LT(lo, -0.01f);
            EXPECT_LE(hi, 1.0f);
            break;
        case Shape::AboveEnd:
            EXPECT_GE(lo, 0.0f);
            EXPECT_GT(hi, 1.01f);
            break;
        case Shape::BothSides:
            EXPECT_LT(lo, -0.01f);
            EXPECT_GT(hi, 1.01f);
            break;
    }
    const float quarter = v[14];  // 15 frames: a quarter second
    // The limits leave a gap around linear's 0.25: a slow curve must be under 0.2 and a fast one
    // over 0.3.
    switch (c.side) {
        case Side::Slow:
            EXPECT_LT(quarter, 0.2f);
            break;
        case Side::Fast:
            EXPECT_GT(quarter, 0.3f);
            break;
        case Side::Even:
            EXPECT_NEAR(quarter, 0.25f, 1e-5f);
            break;
    }
    const std::string name = c.name;
    if (name.starts_with("InOut")) {
        // Frame 30 of 60 is half a second, where the ease-in half hands over to the ease-out half.
        EXPECT_NEAR(v[29], 0.5f, 1e-3f) << "in-out curves halve at half";
    }
}

INSTANTIATE_TEST_SUITE_P(Tween, EaseCurves, ::testing::ValuesIn(kCurves),
                         [](const auto& info) { return std::string(info.param.name); });

using Easing = TweenTest;

TEST_F(Easing, LinearPassesTheMidpointsOfAnyRange) {
    auto& owner = object();
    std::vector<float> v;
    tweener.valueTo(
        owner, 10.0f, -6.0f,
        {.duration = 2.0, .ease = Ease::Linear, .updated = [&](float x) { v.push_back(x); }});
    frames(120);
    ASSERT_EQ(v.size(), 120u);
    // The range spans -16 over two seconds, so a quarter of the time gives 10 - 16 * 0.25 = 6. The
    // next two checks follow at 2 and -2.
    EXPECT_NEAR(v[29], 6.0f, 1e-4f);
    EXPECT_NEAR(v[59], 2.0f, 1e-4f);
    EXPECT_NEAR(v[89], -2.0f, 1e-4f);
    EXPECT_EQ(v.back(), -6.0f);
}

TEST_F(Easing, BouncesStayBetweenTheEndsOfARangeThatDoesNotStartAtZero) {
    // tweeny's bounce-in measures from zero; a range of 10..-5 shows whether that leaks out.
    for (Ease e : {Ease::InBounce, Ease::InOutBounce, Ease::OutBounce}) {
        auto& owner = object();
        // The tween's lambda refers to this vector, so the tween has to finish within the same
        // pass of the loop.
        std::vector<float> v;
        tweener.valueTo(owner, 10.0f, -5.0f,
                        {.duration = 1.0, .ease = e, .updated = [&](float x) { v.push_back(x); }});
        frames(60);
        ASSERT_EQ(v.size(), 60u);
        EXPECT_EQ(v.back(), -5.0f);
        for (float x : v) {
            EXPECT_LE(x, 10.0f);
            EXPECT_GE(x, -5.0f);
        }
        // One unit of the 15-unit range is allowed for the first frame.
        EXPECT_GT(v.front(), 9.0f) << "starts near the start value";
    }
}

TEST_F(Easing, DefaultIsOutExpoAndNamesReadLikeITweens) {
    EXPECT_EQ(Ease::Default, Ease::OutExpo);
    EXPECT_EQ(TweenOptions{}.ease, Ease::OutExpo);
    EXPECT_EQ(easeFromName("easeInOutBack"), Ease::InOutBack);
    EXPECT_EQ(easeFromName("linear"), Ease::Linear);
    EXPECT_EQ(easeFromName("easeOutElastic"), Ease::OutElastic);
    // An unknown name gives an empty optional and does not fall back to the default curve.
    EXPECT_EQ(easeFromName("bogus"), std::nullopt);
    EXPECT_EQ(easeValue(Ease::OutExpo, 1.0f), 1.0f) << "tweeny's own curve stops at 0.999";
    EXPECT_EQ(easeValue(Ease::InExpo, 0.0f), 0.0f) << "tweeny's own curve starts at 0.001";
}
