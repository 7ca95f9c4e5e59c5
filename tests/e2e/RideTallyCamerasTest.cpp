// The ride cameras and the end-of-run tally in the real ride scene, driven through the game's
// script interface.

#include "GameProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace e2e;
using ::testing::HasSubstr;

namespace {

// The data directory sits inside the caller's TempDir, so stored values such as TotalCoins and
// BestScore are shared only by runs given the same TempDir.
RunResult ride(const TempDir& d, const std::string& script) {
    return runGame(script, {"--scene", "highWayGameplay", "--data-dir", (d.path / "data").string()},
                   d.path);
}

// The values printed for `target`, in order.
std::vector<std::string> values(const std::string& out, const std::string& target) {
    std::vector<std::string> found;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // The "=" is part of the prefix, so a target that is merely the beginning of a longer name
        // does not match. A target that was never printed gives an empty list, which is why
        // callers check sizes before indexing.
        if (line.rfind(target + "=", 0) == 0) found.push_back(line.substr(target.size() + 1));
    }
    return found;
}

// "(x, y, z)"-style vectors as printed by the scripts: the numbers in order.
std::vector<float> numbers(const std::string& text) {
    std::vector<float> n;
    // The optional exponent keeps a tiny component such as -2e-05 one number; without it the text
    // would yield -2 and -05 and shift the components after it.
    static const std::regex number("-?[0-9]+(\\.[0-9]+)?(e-?[0-9]+)?");
    for (std::sregex_iterator i(text.begin(), text.end(), number), e; i != e; ++i)
        n.push_back(std::stof(i->str()));
    return n;
}

}  // namespace

TEST(RideCameras, ANewProgramStartsInViewThreeAndTheButtonStepsThroughZeroOneThree) {
    TempDir d;
    std::string script = "frames 5\nget BIKECamera.camIndex\n";
    // Four clicks from view 3 give 0, 1, 3, 0. Ending on 0 matters: it differs from the starting
    // view, so the last value read after the reload tells a kept view from one reset to 3.
    for (int i = 0; i < 4; ++i)
        script += "click btnChangeCamera\nframes 2\nget BIKECamera.camIndex\n";
    // A restart keeps the view.
    script += "scene highWayGameplay\nframes 5\nget BIKECamera.camIndex\n";
    auto r = ride(d, script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(values(r.out, "BIKECamera.camIndex"),
              (std::vector<std::string>{"3", "0", "1", "3", "0", "0"}));
}

TEST(RideCameras, HoldingCSwitchesFirstPersonAtMostOnceEveryTwoSeconds) {
    TempDir d;
    std::string script = "frames 2\nget CameraModes.fpsmode\nkey down C\n";
    // Fifty samples cover five seconds of holding, long enough for the switches at 2 s and 4 s and
    // short of a further one at 6 s. With the sample taken before the key goes down that makes 51.
    for (int i = 0; i < 50; ++i)
        script += "seconds 0.1\nget CameraModes.fpsmode\n";
    script += "key up C\n";
    auto r = ride(d, script);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto modes = values(r.out, "CameraModes.fpsmode");
    ASSERT_EQ(modes.size(), 51u);
    EXPECT_EQ(modes[0], "true") << "a new program opens in first person";
    int switches = 0;
    // Each sample is compared with its predecessor, so the switch made on pressing shows between
    // samples 0 and 1.
    for (std::size_t i = 1; i < modes.size(); ++i)
        switches += modes[i] != modes[i - 1];
    EXPECT_EQ(switches, 3) << "at once, after 2 s and after 4 s of holding";
}

TEST(RideCameras, AfterTheRunTheCameraKeepsItsTurnClimbsToTwentyAndGlidesOn) {
    TempDir d;
    std::string script =
        "ads nofill\nkey down Up\nseconds 3\nget BIKECamera.rigRotation\n"
        "set GamePlayController.isGameEnded true\nframes 1\n";
    // The rotation was already read once while riding, so there are nine rotations to eight
    // positions, and rotations[0] is the reference from before the end of the run.
    for (int i = 0; i < 8; ++i)
        script += "seconds 1\nget BIKECamera.rigPosition\nget BIKECamera.rigRotation\n";
    auto r = ride(d, script);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto positions = values(r.out, "BIKECamera.rigPosition");
    const auto rotations = values(r.out, "BIKECamera.rigRotation");
    ASSERT_EQ(positions.size(), 8u) << r.out;
    ASSERT_EQ(rotations.size(), 9u);
    for (const auto& rot : rotations)
        EXPECT_EQ(rot, rotations[0]) << "the view's rotation stays";
    float lastY = -1e9f, lastZ = -1e9f;
    for (const auto& p : positions) {
        const auto v = numbers(p);
        ASSERT_EQ(v.size(), 3u) << p;
        EXPECT_LE(v[1], 20.0f + 0.11f) << "never above 20";
        EXPECT_GT(v[2], lastZ) << "glides forward";
        // Strict climbing is required only while the previous height was below 19.9; closer to 20
        // the camera may already have levelled out, and equal heights must pass.
        if (lastY < 19.9f) {
            EXPECT_GT(v[1], lastY) << "climbs until 20";
        }
        lastY = v[1];
        lastZ = v[2];
    }
    EXPECT_NEAR(lastY, 20.0f, 0.11f);
}

namespace {

// Ends a run by an empty tank, sets the run's figures while the end is handed over, and samples
// the end screen from the frame it appears.
RunResult endOfRun(const TempDir& d, int coins, int metres, int overtakes, int score, int best) {
    std::ostringstream s;
    // The order matters: the stores are filled before the ride, and the figures are set after the
    // tank is emptied but before the end screen reads them. TotalCoins starts at 100, so the tests
    // expect 100 plus the run's cash afterwards.
    s << "ads nofill\nstore TotalCoins int 100\nstore BestScore int " << best
      << "\nkey down Up\nseconds 2\nset playerBIKEControl.bikeFuel 0\nseconds 1.1\n"
      << "set GamePlayController.collectedCoinsCounts " << coins
      << "\nset GamePlayController.distanceTravelled " << metres
      << "\nset GamePlayController.overTakes " << overtakes << "\nset GamePlayController.score "
      << score << "\n";
    // Both values are read in every frame, so the same index in the two lists means the same
    // frame.
    for (int i = 0; i < 600; ++i)
        s << "frames 1\nget active:gameEndMenu\nget text:distancetext\n";
    // Read once the sampling is over, when the count-up should have finished. The tests match
    // these lines as one block, so changing their order here means changing the expected text too.
    s << "get time.scale\nget text:coinsText\nget text:coinCashText\nget text:distanceCashText\n"
         "get text:overTakesText\nget text:overTakeCashText\nget text:totalcash\n"
         "get text:scoreText\nget text:bestScoreText\nget active:NewSticker\n"
         "get store:TotalCoins\nget store:BestScore\n";
    return ride(d, s.str());
}

}  // namespace

TEST(RideTally, CreditsDistanceCoinsAndOvertakesOnceAndCountsUpWhileTimeStands) {
    TempDir d;
    // Worked through: 25 coins pay 2, 1234 metres pay 123 and 3 overtakes pay 60, together 185,
    // which takes the stored 100 to 285. The score of 300 beats the stored best of 299 by one.
    auto r = endOfRun(d, 25, 1234, 3, 300, 299);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto shown = values(r.out, "active:gameEndMenu");
    const auto distance = values(r.out, "text:distancetext");
    std::size_t first = 0;
    // Finds the frame in which the end screen first shows; the distance text of that same frame
    // must still be in kilometres.
    while (first < shown.size() && shown[first] != "true")
        ++first;
    ASSERT_LT(first, shown.size()) << "the end screen never appeared";
    EXPECT_EQ(distance[first], "1.23km");
    EXPECT_EQ(distance.back(), "1234m");
    EXPECT_THAT(r.out, HasSubstr("time.scale=0\ntext:coinsText=25\ntext:coinCashText=2\n"
                                 "text:distanceCashText=123\ntext:overTakesText=100 x3\n"
                                 "text:overTakeCashText=60\ntext:totalcash=185\n"
                                 "text:scoreText=300\ntext:bestScoreText=300\n"
                                 "active:NewSticker=true\nstore:TotalCoins=285\n"
                                 "store:BestScore=300\n"));
    // The count-up passed through metres between the two.
    bool between = false;
    for (std::size_t i = first; i < distance.size(); ++i) {
        // "1.23km" also ends in "m", hence the separate search for "km". The start and end values
        // are excluded, so only an intermediate count in metres qualifies.
        if (distance[i].back() == 'm' && distance[i] != "0m" && distance[i] != "1234m" &&
            distance[i].find("km") == std::string::npos)
            between = true;
    }
    EXPECT_TRUE(between);
}

TEST(RideTally, AShortRunEarnsItsDistanceAndAnEqualScoreIsNoNewBest) {
    TempDir d;
    // Tenths are dropped: 9 coins pay 0 and 95 metres pay 9, so 100 becomes 109. The score equals
    // the stored best, so the sticker must stay hidden.
    auto r = endOfRun(d, 9, 95, 0, 300, 300);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("time.scale=0\ntext:coinsText=9\ntext:coinCashText=0\n"
                                 "text:distanceCashText=9\ntext:overTakesText=100 x0\n"
                                 "text:overTakeCashText=0\ntext:totalcash=9\n"
                                 "text:scoreText=300\ntext:bestScoreText=300\n"
                                 "active:NewSticker=false\nstore:TotalCoins=109\n"
                                 "store:BestScore=300\n"));
}

TEST(RideTally, ThePictureButtonAnswersWithoutAWindowAndRestartReloadsTheRide) {
    TempDir d;
    std::string script =
        "ads nofill\nkey down Up\nseconds 2\nset playerBIKEControl.bikeFuel 0\n"
        "seconds 10\nget active:gameEndMenu\nclick FbButton\nframes 1\n"
        "click Restart\nframes 5\nget active:gameEndMenu\nget time.scale\n";
    auto r = ride(d, script);
    ASSERT_EQ(r.status, 0) << r.err;
    // The two menu states are adjacent because the clicks between them print nothing to the
    // output; the time scale of 1 shows that the reloaded ride is running again.
    EXPECT_THAT(r.out, HasSubstr("active:gameEndMenu=true\nactive:gameEndMenu=false\n"
                                 "time.scale=1\n"));
    // The picture button's answer is looked for on the error stream, apart from the values the
    // script prints.
    EXPECT_THAT(r.err, HasSubstr("run picture"));
}
