/*
 * Pins down the text form in which a whole array is kept under one preference key, and the strict
 * conversion back. The writing tests compare the raw stored string and most reading tests plant
 * one, so each direction is checked without leaning on the other; a few round trips join the two.
 * An absent key gives an empty or default-filled array, while a stored value that does not convert
 * throws ArrayFormatError and leaves the store as it was. The parameterised suites hold the tables
 * of accepted and refused pieces.
 */
#include "game/progress/ArrayPrefs.h"

#include "ProgressTestSupport.h"
#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace game {
namespace {

using progresstest::snapshot;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ArrayPrefsTest : public progresstest::StoreTest {};

// ---- writing ----

struct WriteCase {
    const char* name;
    std::function<bool()> write;
    std::string stored;
};

class ArrayPrefsWriteTest : public progresstest::StoreTest,
                            public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ArrayPrefsWriteTest, StoresTheTextForm) {
    ASSERT_TRUE(GetParam().write());
    // Every case has to write under "k", the one key that is read here.
    EXPECT_EQ(store.getString("k"), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ArrayPrefsWriteTest,
    ::testing::Values(
        WriteCase{"FloatTriple",
                  [] {
                      return ArrayPrefs::SetFloatArray("k", {0.3f, 0.4f, 0.5f});
                  },
                  "0.3|0.4|0.5"},
        WriteCase{"SingleNegativeInt", [] { return ArrayPrefs::SetIntArray("k", {-5}); }, "-5"},
        WriteCase{"Ints",
                  [] {
                      // The smallest int is written as a subtraction because 2147483648 by itself
                      // does not fit an int.
                      return ArrayPrefs::SetIntArray("k", {1000, 0, -2147483647 - 1});
                  },
                  "1000|0|-2147483648"},
        WriteCase{"FloatSumOfSteps", [] { return ArrayPrefs::SetFloatArray("k", {0.6f + 0.1f}); },
                  "0.7"},
        WriteCase{"FloatExponents",
                  [] {
                      // 12345678 has eight digits, so the seventh is rounded and the value takes
                      // exponent form: 1.234568E+07. The exponent has at least two digits, and 100
                      // needs none.
                      return ArrayPrefs::SetFloatArray("k", {0.00001f, 12345678.0f, 100.0f});
                  },
                  "1E-05|1.234568E+07|100"},
        WriteCase{"Flags",
                  [] {
                      return ArrayPrefs::SetBoolArray("k", {true, false});
                  },
                  "True|False"},
        WriteCase{"TextsWithNewline",
                  [] {
                      // Texts are joined by a newline unless a separator is given, so the empty
                      // middle element shows up as two newlines in a row.
                      return ArrayPrefs::SetStringArray("k", {"a b", "", "c"});
                  },
                  "a b\n\nc"},
        WriteCase{"TextsWithOwnSeparator",
                  [] {
                      return ArrayPrefs::SetStringArray("k", ';', {"x", "y"});
                  },
                  "x;y"},
        WriteCase{"Vector",
                  [] {
                      // A vector is stored as a float array of x, y and z; whole numbers lose
                      // their fraction, so -2.0 becomes -2.
                      return ArrayPrefs::SetVector3("k", {1.5f, -2.0f, 0.0f});
                  },
                  "1.5|-2|0"}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty array is refused with false and is not stored as empty text, so the old value survives
// and an absent key stays absent. To remove an array the key itself has to be deleted.
TEST_F(ArrayPrefsTest, EmptyArraysAreRefusedAndKeepTheOldValue) {
    ASSERT_TRUE(ArrayPrefs::SetIntArray("k", {1, 2, 3}));
    EXPECT_FALSE(ArrayPrefs::SetIntArray("k", {}));
    EXPECT_FALSE(ArrayPrefs::SetFloatArray("k", {}));
    EXPECT_FALSE(ArrayPrefs::SetBoolArray("k", {}));
    EXPECT_FALSE(ArrayPrefs::SetStringArray("k", {}));
    EXPECT_FALSE(ArrayPrefs::SetStringArray("k", '|', {}));
    EXPECT_EQ(store.getString("k"), "1|2|3");
    EXPECT_FALSE(ArrayPrefs::SetIntArray("never", {}));
    EXPECT_FALSE(store.hasKey("never"));
}

// ---- reading ----

TEST_F(ArrayPrefsTest, AbsentKeysGiveEmptyOrDefaultFilledArrays) {
    EXPECT_THAT(ArrayPrefs::GetIntArray("absent"), IsEmpty());
    // The arguments after the key are the default value and the count: three times 7.
    EXPECT_THAT(ArrayPrefs::GetIntArray("absent", 7, 3), ElementsAre(7, 7, 7));
    EXPECT_THAT(ArrayPrefs::GetFloatArray("absent"), IsEmpty());
    EXPECT_THAT(ArrayPrefs::GetFloatArray("absent", 0.5f, 2), ElementsAre(0.5f, 0.5f));
    EXPECT_THAT(ArrayPrefs::GetBoolArray("absent"), IsEmpty());
    EXPECT_THAT(ArrayPrefs::GetBoolArray("absent", true, 1), ElementsAre(true));
    EXPECT_THAT(ArrayPrefs::GetStringArray("absent"), IsEmpty());
    EXPECT_THAT(ArrayPrefs::GetStringArray("absent", '|'), IsEmpty());
    EXPECT_THAT(ArrayPrefs::GetStringArray("absent", "x", 2), ElementsAre("x", "x"));
    EXPECT_THAT(ArrayPrefs::GetStringArray("absent", '|', "y", 0), IsEmpty());
    // Filling in defaults happens only in the returned array; reading does not create the key.
    EXPECT_FALSE(store.hasKey("absent"));
}

// The default count is ignored along with the value: two stored pieces give two elements, although
// three were asked for.
TEST_F(ArrayPrefsTest, PresentKeysIgnoreTheDefaults) {
    store.setString("k", "4|5");
    EXPECT_THAT(ArrayPrefs::GetIntArray("k", 7, 3), ElementsAre(4, 5));
    EXPECT_THAT(ArrayPrefs::GetFloatArray("k", 7.0f, 3), ElementsAre(4.0f, 5.0f));
    EXPECT_THAT(ArrayPrefs::GetStringArray("k", '|', "z", 3), ElementsAre("4", "5"));
}

TEST_F(ArrayPrefsTest, FloatsRaisedInStepsReadBackAsTheirSevenDigitText) {
    std::vector<float> t = {0.5f, 0.6f, 0.7f};
    // Each sum carries a tiny rounding error. Writing seven digits drops it and reading gives the
    // float nearest to the short text, so errors do not pile up over repeated raise, save and load
    // steps.
    for (float& v : t)
        v += 0.1f;
    ASSERT_NE(t[1], 0.7f) << "the single-precision sum lies just off 0.7";
    ASSERT_TRUE(ArrayPrefs::SetFloatArray("k", t));
    EXPECT_EQ(store.getString("k"), "0.6|0.7|0.8");
    EXPECT_THAT(ArrayPrefs::GetFloatArray("k"), ElementsAre(0.6f, 0.7f, 0.8f));
}

// An empty expected list can stand for failure because stored text never reads as an empty int
// array: even "" holds one piece, which is not a number.
struct IntReadCase {
    const char* stored;
    std::vector<int> expected;  // empty: the read fails
};

class ArrayPrefsIntReadTest : public progresstest::StoreTest,
                              public ::testing::WithParamInterface<IntReadCase> {};

TEST_P(ArrayPrefsIntReadTest, ConvertsEveryPieceOrFails) {
    store.setString("k", GetParam().stored);
    if (GetParam().expected.empty()) {
        EXPECT_THROW(ArrayPrefs::GetIntArray("k"), ArrayFormatError);
        // Defaults are for absent keys only and do not stand in for damaged text.
        EXPECT_THROW(ArrayPrefs::GetIntArray("k", 1, 3), ArrayFormatError);
    } else {
        EXPECT_EQ(ArrayPrefs::GetIntArray("k"), GetParam().expected);
    }
}

// White space around a piece and a single leading sign are accepted. An empty piece, a fraction,
// two signs, a blank inside a number or a foreign separator fails the whole read, and so does
// 2147483648, one above the largest int.
INSTANTIATE_TEST_SUITE_P(
    Pieces, ArrayPrefsIntReadTest,
    ::testing::Values(IntReadCase{"1000|1000|1000", {1000, 1000, 1000}},
                      IntReadCase{" 5 |+6|\t-7\n", {5, 6, -7}}, IntReadCase{"-5", {-5}},
                      IntReadCase{"2147483647|-2147483648", {2147483647, -2147483647 - 1}},
                      IntReadCase{"1||2", {}}, IntReadCase{"", {}}, IntReadCase{"1|", {}},
                      IntReadCase{"1.5", {}}, IntReadCase{"2147483648", {}}, IntReadCase{"+-3", {}},
                      IntReadCase{"1 2", {}}, IntReadCase{"x", {}}, IntReadCase{"1,2", {}}));

// The value is compared only when converts is true; the refused pieces carry 0 as a filler.
struct FloatPieceCase {
    const char* piece;
    char separator;
    bool converts;
    float value;
};

class ArrayPrefsFloatPieceTest : public ::testing::TestWithParam<FloatPieceCase> {};

TEST_P(ArrayPrefsFloatPieceTest, UsesTheDevicesSeparator) {
    const auto& c = GetParam();
    // The decimal separator is passed in, so point and comma devices can both be tested on any
    // machine.
    const auto v = ArrayPrefs::parseFloat(c.piece, c.separator);
    ASSERT_EQ(v.has_value(), c.converts) << c.piece;
    if (c.converts) {
        EXPECT_EQ(*v, c.value) << c.piece;
    }
}

// The wrong decimal separator makes the piece fail; it is not cut short, so "0,3" on a point
// device does not become 0. Hex digits, a trailing f, an unfinished exponent and the spelling
// "inf" are refused too.
INSTANTIATE_TEST_SUITE_P(
    Pieces, ArrayPrefsFloatPieceTest,
    ::testing::Values(
        FloatPieceCase{"0.3", '.', true, 0.3f}, FloatPieceCase{" -2.5 ", '.', true, -2.5f},
        FloatPieceCase{"+4", '.', true, 4.0f}, FloatPieceCase{"1E-05", '.', true, 0.00001f},
        FloatPieceCase{"1.234568E+07", '.', true, 12345680.0f},
        FloatPieceCase{"0,3", ',', true, 0.3f},
        FloatPieceCase{"1,234568E+07", ',', true, 12345680.0f},
        FloatPieceCase{"0.3", ',', false, 0}, FloatPieceCase{"0,3", '.', false, 0},
        FloatPieceCase{"", '.', false, 0}, FloatPieceCase{"-", '.', false, 0},
        FloatPieceCase{"1e", '.', false, 0}, FloatPieceCase{"inf", '.', false, 0},
        FloatPieceCase{"0x10", '.', false, 0}, FloatPieceCase{"1.5f", '.', false, 0}));

// Compares texts and not floats, since writing may round: 12345678 is written as 1.234568E+07,
// reads back as 12345680 and gives the same text again. The infinities are included, so the form
// floatText writes for them must be one that parseFloat accepts.
TEST(ArrayPrefsFloatForm, EveryTextItWritesReadsBack) {
    const float inf = std::numeric_limits<float>::infinity();
    for (char sep : {'.', ','}) {
        for (float v : {0.3f, 0.6f + 0.1f, -1.5f, 0.00001f, 12345678.0f, 3.402823e38f, inf, -inf}) {
            const std::string text = ArrayPrefs::floatText(v, sep);
            const auto back = ArrayPrefs::parseFloat(text, sep);
            ASSERT_TRUE(back.has_value()) << text;
            EXPECT_EQ(ArrayPrefs::floatText(*back, sep), text);
        }
    }
    EXPECT_EQ(ArrayPrefs::floatText(0.3f, ','), "0,3");
    // NaN is not equal to itself, so it needs isnan in place of a comparison.
    EXPECT_TRUE(std::isnan(*ArrayPrefs::parseFloat("NaN", '.')));
}

// Case and surrounding blanks do not matter, but only the two words count: "1" is not a flag. A
// trailing separator leaves an empty last piece, which fails the read.
TEST_F(ArrayPrefsTest, FlagsAcceptAnyLetterCase) {
    store.setString("k", " TRUE |false|tRuE");
    EXPECT_THAT(ArrayPrefs::GetBoolArray("k"), ElementsAre(true, false, true));
    store.setString("k", "True|1");
    EXPECT_THROW(ArrayPrefs::GetBoolArray("k"), ArrayFormatError);
    store.setString("k", "True|");
    EXPECT_THROW(ArrayPrefs::GetBoolArray("k", false, 2), ArrayFormatError);
}

TEST_F(ArrayPrefsTest, TextsSplitAtEverySeparatorKeepingEmptyPieces) {
    store.setString("k", "1||2");
    EXPECT_THROW(ArrayPrefs::GetIntArray("k"), ArrayFormatError);
    EXPECT_THAT(ArrayPrefs::GetStringArray("k", '|'), ElementsAre("1", "", "2"));
    // Without a separator argument the split is at newlines, so the bars are ordinary characters
    // and the text stays one element.
    EXPECT_THAT(ArrayPrefs::GetStringArray("k"), ElementsAre("1||2"));

    // An element that holds the separator comes back as two.
    ASSERT_TRUE(ArrayPrefs::SetStringArray("t", {"one\ntwo", "three"}));
    EXPECT_THAT(ArrayPrefs::GetStringArray("t"), ElementsAre("one", "two", "three"));
    store.setString("e", "");
    // A key holding empty text gives one empty element, unlike an absent key, which gives none.
    EXPECT_THAT(ArrayPrefs::GetStringArray("e"), ElementsAre(""));
}

TEST_F(ArrayPrefsTest, DamagedArraysFailTheReadAndChangeNothing) {
    store.setString("floats", "0.3|zero|0.5");
    store.setString("ints", "1||2");
    store.setInt("number", 3);
    // Taken after the damage is planted, so the last check proves that no failed read repaired,
    // replaced or deleted anything.
    const auto before = snapshot(store);

    // Caught by hand because the key and the message are checked as well as the type.
    try {
        ArrayPrefs::GetFloatArray("floats");
        FAIL() << "a damaged float array was read";
    } catch (const ArrayFormatError& e) {
        EXPECT_EQ(e.key(), "floats");
        EXPECT_THAT(e.what(), ::testing::HasSubstr("zero"));
    }
    EXPECT_THROW(ArrayPrefs::GetFloatArray("floats", 0.0f, 3), ArrayFormatError);
    EXPECT_THROW(ArrayPrefs::GetIntArray("ints", 0, 3), ArrayFormatError);
    EXPECT_THROW(ArrayPrefs::GetVector3("floats"), ArrayFormatError);
    // A number where array text belongs is damage too, not an absent array.
    EXPECT_THROW(ArrayPrefs::GetIntArray("number", 0, 3), ArrayFormatError);
    EXPECT_THROW(ArrayPrefs::GetStringArray("number", "x", 1), ArrayFormatError);
    EXPECT_EQ(snapshot(store), before);
}

TEST_F(ArrayPrefsTest, AFailedReadLogsOneLineNamingTheKey) {
    std::ostringstream log;
    auto logger = eng::logger("progress");
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
    // An extra sink on the live logger collects what the failed read writes.
    logger->sinks().push_back(sink);
    store.setString("BikeSpeed3", "0.5|0.6|");
    EXPECT_THROW(ArrayPrefs::GetFloatArray("BikeSpeed3"), ArrayFormatError);
    // The sink refers to the local stream, and the logger outlives this test, so it has to be
    // removed before the stream goes. The check above is an EXPECT, which does not return early
    // and skip this line.
    logger->sinks().pop_back();
    const std::string text = log.str();
    EXPECT_THAT(text, ::testing::HasSubstr("BikeSpeed3"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

// Too few floats give the zero vector, the same as an absent key, and not an error. Surplus ones
// are ignored: of 1, 2, 3, 4 the first three are used.
TEST_F(ArrayPrefsTest, VectorsNeedThreeStoredFloats) {
    ASSERT_TRUE(ArrayPrefs::SetVector3("v", {1.0f, 2.5f, -3.0f}));
    EXPECT_EQ(ArrayPrefs::GetVector3("v"), glm::vec3(1.0f, 2.5f, -3.0f));
    ASSERT_TRUE(ArrayPrefs::SetFloatArray("two", {1.0f, 2.0f}));
    EXPECT_EQ(ArrayPrefs::GetVector3("two"), glm::vec3(0.0f));
    EXPECT_EQ(ArrayPrefs::GetVector3("absent"), glm::vec3(0.0f));
    ASSERT_TRUE(ArrayPrefs::SetFloatArray("four", {1.0f, 2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(ArrayPrefs::GetVector3("four"), glm::vec3(1.0f, 2.0f, 3.0f));
}

}  // namespace
}  // namespace game
