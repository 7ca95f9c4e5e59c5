// Value texts of the fields scripts set: whole-number fields refuse what they cannot hold instead
// of converting it (a conversion out of range is undefined and used to wrap or trap).

#include "engine/core/ValueText.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// The underlying type sets what a text may hold: 0 to 255, not just the two named values.
enum class Lane : unsigned char { Left = 0, Right = 1 };

template <class V>
bool parses(const std::string& text, V& out) {
    return eng::ValueText<V>::parse(text, out);
}

}  // namespace

TEST(ValueText, WholeNumberFieldsTakeTheirRangeAndCutFractions) {
    struct Case {
        const char* text;
        bool ok;
        long long value;
    };
    // Fractions are cut towards zero, so -7.9 gives -7 and not -8. The int limits pass and one
    // beyond either is refused.
    const Case cases[] = {
        {"300", true, 300},
        {"-7.9", true, -7},
        {"+12", true, 12},
        {"2147483647", true, std::numeric_limits<int>::max()},
        {"-2147483648", true, std::numeric_limits<int>::min()},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"1e300", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"-inf", false, 0},
        {"twelve", false, 0},
    };
    for (const auto& c : cases) {
        // 42 is not the value of any case, so a refused text that still wrote something would be
        // noticed.
        int v = 42;
        EXPECT_EQ(parses(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 42) << c.text << ": a refused text leaves the field alone";
    }
}

TEST(ValueText, SmallAndUnsignedFieldsRefuseWhatTheyCannotHold) {
    unsigned char lane = 3;
    // Wrapping would have turned 300 into 44 and -1 into 255.
    EXPECT_FALSE(parses("300", lane));
    EXPECT_FALSE(parses("-1", lane));
    EXPECT_TRUE(parses("255", lane));
    EXPECT_EQ(lane, 255);
    EXPECT_TRUE(parses("-0.5", lane)) << "cut to zero, which fits";
    EXPECT_EQ(lane, 0);

    long long big = 0;
    EXPECT_FALSE(parses("9223372036854775808", big)) << "2^63 is one past the largest";
    EXPECT_TRUE(parses("-9223372036854775808", big));
    EXPECT_EQ(big, std::numeric_limits<long long>::min());

    Lane l = Lane::Left;
    // Cut to one byte, 256 would be 0 and pass for Left.
    EXPECT_FALSE(parses("256", l));
    EXPECT_TRUE(parses("1", l));
    EXPECT_EQ(l, Lane::Right);

    std::vector<int> levels{0, 0, 0};
    // One element that does not fit refuses the whole list, and the 1 before it must not reach the
    // vector either.
    EXPECT_FALSE(parses("1|1e12|0", levels));
    EXPECT_EQ(levels, (std::vector<int>{0, 0, 0}));
}

TEST(ValueText, FloatFieldsStillTakeInfinityAndNaN) {
    float f = 0.0f;
    EXPECT_TRUE(parses("inf", f));
    EXPECT_EQ(f, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(parses("1e300", f)) << "too large for a float: infinity";
    EXPECT_TRUE(parses("nan", f));
    // NaN is the only float value that differs from itself.
    EXPECT_NE(f, f);
}
