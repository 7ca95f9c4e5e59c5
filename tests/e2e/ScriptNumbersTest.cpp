// Whole-number arguments and fields of the script refuse what they cannot hold: a value out of
// range used to be converted anyway (undefined; in practice the store got -2147483648 and
// `frames` ran nothing) instead of being reported as the malformed line it is.

#include "GameProcess.h"
#include "engine/storage/SettingsStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace e2e;
using ::testing::HasSubstr;

namespace {

std::vector<std::string> sandbox(const TempDir& d) {
    return {"--scene", "sandbox", "--data-dir", (d.path / "data").string()};
}

}  // namespace

TEST(ScriptNumbers, OutOfRangeWholeNumbersAreMalformedLinesAndChangeNothing) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"store TotalCoins int 1e300", "not a whole number in range: '1e300'"},
        {"store TotalCoins int 2147483648", "not a whole number in range: '2147483648'"},
        {"store TotalCoins int nan", "not a whole number in range: 'nan'"},
        {"store TotalCoins int 2.5", "not a whole number in range: '2.5'"},
        {"frames 1e300", "not a whole number in range: '1e300'"},
        {"seconds 1e300", "seconds: too many frames"},
        {"gamepad button 1e300 down", "not a whole number in range: '1e300'"},
        {"set GamePlayController.score 1e10", "cannot set 'GamePlayController.score' to '1e10'"},
        {"set GamePlayController.score -inf", "cannot set 'GamePlayController.score' to '-inf'"},
    };
    for (const auto& c : cases) {
        TempDir d;
        auto r =
            runGame(std::string("store TotalCoins int 7\nframes 1\n") + c.line + "\nget frame\n",
                    sandbox(d), d.path);
        EXPECT_EQ(r.status, 2) << c.line << "\n" << r.out;
        EXPECT_THAT(r.err, HasSubstr(std::string("script:3: ") + c.message)) << c.line;
        EXPECT_EQ(r.out, "") << c.line << ": the run goes no further";
        eng::SettingsStore store(d.path / "data" / "settings.db");
        EXPECT_EQ(store.getInt("TotalCoins"), 7) << c.line;
    }
}

TEST(ScriptNumbers, TheLargestWholeNumbersStillGoThrough) {
    TempDir d;
    auto r = runGame(
        "store TotalCoins int 2147483647\nstore BestScore int -2147483648\n"
        "set GamePlayController.score 2147483647\nget store:TotalCoins\nget store:BestScore\n"
        "get GamePlayController.score\n",
        sandbox(d), d.path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "store:TotalCoins=2147483647\nstore:BestScore=-2147483648\n"
              "GamePlayController.score=2147483647\n");
}

// A time scale of infinity (or one so large it is as good as) made a single frame owe endless
// physics steps: the game hung. The script refuses what is not a time scale; the frame host
// keeps whatever it is given within bounds.
TEST(ScriptNumbers, TheTimeScaleTakesOnlyFiniteValuesUpToItsMaximum) {
    struct Case {
        const char* value;
        const char* read;  // what time.scale reads after it, or nullptr when the line is refused
    };
    const Case cases[] = {
        {"inf", nullptr},   {"-inf", nullptr},  {"nan", nullptr},
        {"1e308", nullptr}, {"100.5", nullptr}, {"-1", nullptr},
        {"0", "0"},         {"0.2", "0.2"},     {"100", "100"},
    };
    for (const auto& c : cases) {
        TempDir d;
        // Frames run only after a scale that is taken: the ones refused used to hang them.
        auto r = runGame(std::string("frames 1\nset time.scale ") + c.value + "\nget time.scale\n" +
                             (c.read ? "frames 3\n" : ""),
                         sandbox(d), d.path);
        if (c.read) {
            EXPECT_EQ(r.status, 0) << c.value << "\n" << r.err;
            EXPECT_EQ(r.out, std::string("time.scale=") + c.read + "\n") << c.value;
        } else {
            EXPECT_EQ(r.status, 2) << c.value << "\n" << r.out;
            EXPECT_THAT(r.err, HasSubstr(std::string("script:2: time.scale must be a number from "
                                                     "0 to 100, not '") +
                                         c.value + "'"));
            EXPECT_EQ(r.out, "") << c.value;
        }
    }
}
