/*
 * Checks how numbers become text. formatGeneral treats its input as a float, keeps at most seven
 * significant digits and switches to an exponent for large and small values, while formatShortest
 * gives the fewest digits that read back as the same number. The decimal separator can be passed
 * in or taken from the device's locale, which is looked up once and then kept.
 */
#include "engine/math/NumberFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace eng::math {
namespace {

struct FormatCase {
    double in;
    const char* out;
};

// GoogleTest finds this by argument lookup and uses it to name a failing case by its value instead
// of its raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << formatShortest(c.in) << " -> " << c.out;
}

class FormatGeneralTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatGeneralTest, MatchesGeneralFormatOfAFloat) {
    EXPECT_EQ(formatGeneral(GetParam().in), GetParam().out);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// Plain notation covers 0.0001 up to 9999999; the next table begins just outside, at 0.00001 and
// 10000000. Trailing zeros are dropped, so 0.1f + 0.2f reads 0.3 after rounding to seven digits.
INSTANTIATE_TEST_SUITE_P(
    Plain, FormatGeneralTest,
    ::testing::Values(FormatCase{0.2f, "0.2"}, FormatCase{110, "110"}, FormatCase{0, "0"},
                      FormatCase{-0.0, "-0"}, FormatCase{1, "1"}, FormatCase{-1.5, "-1.5"},
                      FormatCase{1.23456789, "1.234568"}, FormatCase{123.456f, "123.456"},
                      FormatCase{1234567, "1234567"}, FormatCase{9999999, "9999999"},
                      FormatCase{1000000, "1000000"}, FormatCase{0.1f + 0.2f, "0.3"},
                      FormatCase{0.0001, "0.0001"}, FormatCase{0.00012345, "0.00012345"},
                      FormatCase{-0.000123456789, "-0.0001234568"}));

// The exponent carries a sign and at least two digits. 1e-40 is below the normal float range,
// where fewer bits are left, so the nearest float prints as 9.999946E-41.
INSTANTIATE_TEST_SUITE_P(
    Scientific, FormatGeneralTest,
    ::testing::Values(FormatCase{0.00001, "1E-05"}, FormatCase{0.0000123, "1.23E-05"},
                      FormatCase{12345678, "1.234568E+07"}, FormatCase{10000000, "1E+07"},
                      FormatCase{-2.5e10, "-2.5E+10"}, FormatCase{1e-40, "9.999946E-41"},
                      FormatCase{1.401298464324817e-45, "1.401298E-45"},
                      FormatCase{3.4028234663852886e38, "3.402823E+38"},
                      FormatCase{16777217, "1.677722E+07"},  // not a float: reads as 16777216
                      FormatCase{9999999.9, "1E+07"}));      // rounding carries into the exponent

// Exact ties in a float's value go to the even digit, not away from zero.
INSTANTIATE_TEST_SUITE_P(HalfEven, FormatGeneralTest,
                         ::testing::Values(FormatCase{1234568.5, "1234568"},
                                           FormatCase{1234567.5, "1234568"},
                                           FormatCase{-1234568.5, "-1234568"},
                                           FormatCase{12345665, "1.234566E+07"},
                                           FormatCase{12345675, "1.234568E+07"},
                                           FormatCase{0.0048828125, "0.004882812"}));

// 1e300 and -1e39 are finite doubles, but both lie beyond the largest float, about 3.4e38, and so
// read as infinities.
INSTANTIATE_TEST_SUITE_P(
    NotFinite, FormatGeneralTest,
    ::testing::Values(FormatCase{std::numeric_limits<double>::quiet_NaN(), "NaN"},
                      FormatCase{kInf, "Infinity"}, FormatCase{-kInf, "-Infinity"},
                      FormatCase{1e300, "Infinity"}, FormatCase{-1e39, "-Infinity"}));

// The separator shows up only when there is a fraction: 110 and 2E+07 have none.
TEST(FormatGeneralSeparatorTest, UsesTheGivenSeparatorInBothForms) {
    EXPECT_EQ(formatGeneral(-1.5, ','), "-1,5");
    EXPECT_EQ(formatGeneral(0.0001, ','), "0,0001");
    EXPECT_EQ(formatGeneral(1.5e-6, ','), "1,5E-06");
    EXPECT_EQ(formatGeneral(110, ','), "110");
    EXPECT_EQ(formatGeneral(2e7, ','), "2E+07");
}

TEST(DecimalSeparatorTest, FallsBackToDotForLocalesThatCannotBeMade) {
    EXPECT_EQ(decimalSeparatorOf("C"), '.');
    EXPECT_EQ(decimalSeparatorOf("xx_NOWHERE.bogus"), '.');
}

TEST(DecimalSeparatorTest, DeviceSeparatorSurvivesABrokenEnvironment) {
    // The first call reads the environment; a locale name that cannot be made must not throw.
    const char* old = std::getenv("LC_ALL");
    // Copied into a string because setenv may invalidate the pointer getenv returned. The optional
    // keeps a variable that was not set apart from one set to empty text.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    // Has to come before the call below, since the first answer is the one that is kept.
    setenv("LC_ALL", "xx_NOWHERE.bogus", 1);
    const char sep = deviceDecimalSeparator();
    // The environment is put back before the expectations, so a failure cannot leave the bogus
    // locale to other tests.
    if (saved) {
        setenv("LC_ALL", saved->c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
    EXPECT_EQ(sep, '.');
    EXPECT_EQ(deviceDecimalSeparator(), sep);  // read once, not again
}

// The argument's type decides the digits. As a float, 0.2f needs only "0.2" to be told from its
// neighbours; widened to double, the same value needs 17 digits.
TEST(FormatShortestTest, GivesShortestRoundTripText) {
    EXPECT_EQ(formatShortest(0.2f), "0.2");
    EXPECT_EQ(formatShortest(110.0f), "110");
    EXPECT_EQ(formatShortest(0.1), "0.1");
    EXPECT_EQ(formatShortest(static_cast<double>(0.2f)), "0.20000000298023224");
    EXPECT_EQ(formatShortest(-0.0f), "-0");
    EXPECT_EQ(formatShortest(1.0f / 3.0f), "0.33333334");
    // Includes the largest float and the smallest normal one. Equality is exact, as one lost digit
    // could read back as a neighbouring float.
    for (float f : {0.1f, 1e-7f, 123456.79f, 3.4028235e38f, 1.17549435e-38f}) {
        EXPECT_EQ(std::stof(formatShortest(f)), f) << formatShortest(f);
    }
}

}  // namespace
}  // namespace eng::math
