// The browser build's floating-point <charconv> must print and read numbers exactly as the
// desktop's library does: the script's output, the stored floats and the replays' numbers are
// text made by to_chars and read back by from_chars, and the two builds must agree on them.

#include "engine/platform/web-std/float_charconv.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Gives the text that the web version is held to. Without a format, to_chars writes the fewest
// digits that read back as the same T, in fixed or scientific form, whichever is shorter, and
// fixed on a tie. It writes no terminating zero, so the string must be cut at r.ptr.
template <class T>
std::string desktopShortest(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

template <class T>
std::string webShortest(T v) {
    char buf[64];
    auto r = eng::web_std::shortest(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

// Copies the bits instead of converting the number, so each pattern can be reached, subnormals and
// NaNs included. A float takes only the low 32 bits: 0x3FF0000000000000 is 1.0 as a double but
// 0.0f as a float.
template <class T>
T fromBits(std::uint64_t bits) {
    T v;
    if constexpr (sizeof(T) == 4) {
        const auto b = static_cast<std::uint32_t>(bits);
        std::memcpy(&v, &b, 4);
    } else {
        std::memcpy(&v, &bits, 8);
    }
    return v;
}

// Many of these sit where the output changes shape: 0.00012 takes seven characters both ways and
// stays fixed, while 1e-4 is shorter as 1e-04. Others are limits of double: 5e-324 is the smallest
// subnormal and 2.2250738585072014e-308 the smallest normal value.
const std::vector<double> kValues = {0.0,
                                     -0.0,
                                     1.0,
                                     -1.0,
                                     0.1,
                                     0.2,
                                     0.3,
                                     1.5,
                                     2.5,
                                     100.0,
                                     1e6,
                                     123456.0,
                                     1234567,
                                     1e7,
                                     1e-4,
                                     1e-5,
                                     0.00012,
                                     3.14159,
                                     1e21,
                                     1e22,
                                     1e23,
                                     5e-324,
                                     1.7976931348623157e308,
                                     0.5,
                                     9.99e-5,
                                     123.456,
                                     1e15,
                                     1e16,
                                     1e17,
                                     4.35,
                                     0.0625,
                                     65504.0,
                                     1e-7,
                                     299792458,
                                     2.2250738585072014e-308};

TEST(FloatCharconv, ShortestMatchesTheDesktopLibrary) {
    for (double d : kValues) {
        EXPECT_EQ(webShortest(d), desktopShortest(d)) << "double " << desktopShortest(d);
        const auto f = static_cast<float>(d);
        EXPECT_EQ(webShortest(f), desktopShortest(f)) << "float " << desktopShortest(f);
    }
    // Values the game's own numbers are made of: speeds, distances, fractions of a second.
    for (int i = -2000; i <= 2000; ++i) {
        const float f = static_cast<float>(i) * 0.05f;
        EXPECT_EQ(webShortest(f), desktopShortest(f));
        // Most sixtieths have no exact binary form, so they need long digit strings: 1/60 prints
        // as 0.016666666666666666.
        const double d = static_cast<double>(i) / 60.0;
        EXPECT_EQ(webShortest(d), desktopShortest(d));
    }
    // And any bit pattern at all (finite ones; the special ones below).
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        // One draw serves both types. The seed is fixed and the standard defines this generator's
        // sequence, so a failure comes back on the next run.
        const std::uint64_t bits = rng();
        const auto f = fromBits<float>(bits);
        if (std::isfinite(f)) {
            EXPECT_EQ(webShortest(f), desktopShortest(f));
        }
        const auto d = fromBits<double>(bits);
        if (std::isfinite(d)) {
            EXPECT_EQ(webShortest(d), desktopShortest(d));
        }
    }
}

TEST(FloatCharconv, SpecialValuesAndShortBuffers) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Compared as text, since a NaN never equals itself and the sign of -nan would be lost.
    for (double d : {inf, -inf, nan, -nan})
        EXPECT_EQ(webShortest(d), desktopShortest(d));
    char small[3];
    // 1234.5 needs six characters and the buffer holds three. As with to_chars, the end pointer
    // must then be the buffer's end.
    auto r = eng::web_std::shortest(small, small + sizeof small, 1234.5);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, small + sizeof small);
}

TEST(FloatCharconv, WithAPrecisionMatchesTheDesktopLibrary) {
    struct Case {
        std::chars_format format;
        int precision;
    };
    // Precision counts digits after the point in scientific and fixed, but significant digits in
    // general: 123.456 with general and 2 gives 1.2e+02.
    const Case cases[] = {{std::chars_format::scientific, 6}, {std::chars_format::scientific, 0},
                          {std::chars_format::fixed, 3},      {std::chars_format::fixed, 0},
                          {std::chars_format::general, 7},    {std::chars_format::general, 2}};
    for (const Case& c : cases) {
        for (double d : kValues) {
            // Fixed format writes the largest double with 309 digits before the point, so 64
            // characters would not do here.
            char a[512], b[512];
            auto ra = std::to_chars(a, a + sizeof a, d, c.format, c.precision);
            auto rb = eng::web_std::precise(b, b + sizeof b, d, c.format, c.precision);
            EXPECT_EQ(std::string(b, rb.ptr), std::string(a, ra.ptr))
                << d << " format " << static_cast<int>(c.format) << " precision " << c.precision;
        }
    }
}

TEST(FloatCharconv, ReadingMatchesTheDesktopLibrary) {
    // Covers input that is refused outright (empty, a leading plus or space), input read only in
    // part (12abc stops after 12, 1e after 1, 0x10 after 0) and values out of range.
    const char* texts[] = {"0",     "-0",    "1.5",   "3.14159", "1e-5",
                           "1E+22", "0.1",   "12abc", "",        "+1",
                           " 1",    "inf",   "-nan",  ".5",      "5.",
                           "1e",    "1e+",   "0x10",  "1e400",   "2.2250738585072014e-308",
                           "7e-46", "3.4e39"};
    for (const char* t : texts) {
        const char* end = t + std::strlen(t);
        // No text spells -7, so a reader that reports success without storing a value is caught.
        double da = -7, db = -7;
        auto ra = std::from_chars(t, end, da);
        auto rb = eng::web_std::read(t, end, db, std::chars_format::general);
        EXPECT_EQ(rb.ptr - t, ra.ptr - t) << "'" << t << "'";
        EXPECT_EQ(rb.ec, ra.ec) << "'" << t << "'";
        // A NaN would fail the comparison even when both sides agree; for it, the length read and
        // the error code are the check.
        if (ra.ec == std::errc() && !std::isnan(da)) {
            EXPECT_EQ(db, da) << "'" << t << "'";
        }
        // Read again as float because the range differs: 7e-46 and 3.4e39 are ordinary doubles,
        // but too small and too large for a float.
        float fa = -7, fb = -7;
        auto sa = std::from_chars(t, end, fa);
        auto sb = eng::web_std::read(t, end, fb, std::chars_format::general);
        EXPECT_EQ(sb.ptr - t, sa.ptr - t) << "float '" << t << "'";
        EXPECT_EQ(sb.ec, sa.ec) << "float '" << t << "'";
        if (sa.ec == std::errc() && !std::isnan(fa)) {
            EXPECT_EQ(fb, fa) << "float '" << t << "'";
        }
    }
}

}  // namespace
