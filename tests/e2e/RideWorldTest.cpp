// The ride scene's road world run as the game runs it: the road keeps up with the bike, the
// environment draw never repeats itself, overtakes count, and a long ride keeps a bounded number
// of objects.

#include "GameProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

using namespace e2e;

namespace {

std::vector<std::string> ride(const TempDir& d, const std::string& seed = "1") {
    return {"--scene", "highWayGameplay", "--data-dir", (d.path / "data").string(), "--seed", seed};
}

// Every "name=value" line printed, in order.
std::vector<std::pair<std::string, std::string>> answers(const std::string& out) {
    std::vector<std::pair<std::string, std::string>> all;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) all.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
    return all;
}

std::vector<double> numbers(const std::string& out, const std::string& name) {
    std::vector<double> v;
    for (const auto& [k, value] : answers(out))
        if (k == name) v.push_back(std::stod(value));
    return v;
}

}  // namespace

TEST(RideWorld, TheRoadMovesABlockAheadForEveryBlockTheBikeEnters) {
    TempDir d;
    const auto r = runGame(
        "key down Up\nseconds 45\nget RoadGenerator.roadBlockCount\n"
        "get playerBIKEControl.thisPosition\nget GamePlayController.isGameEnded\n",
        ride(d), d.path);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto count = numbers(r.out, "RoadGenerator.roadBlockCount");
    ASSERT_EQ(count.size(), 1u);
    std::string position;
    for (const auto& [k, v] : answers(r.out))
        if (k == "playerBIKEControl.thisPosition") position = v;
    std::istringstream p(position);
    double x = 0, y = 0, z = 0;
    p >> x >> y >> z;
    ASSERT_GT(z, 2000.0) << "the bike rode far: " << r.out;
    // The bike starts in the third block of 160 (which starts at -1080) and each block it
    // enters, the first included, moves one block ahead and renames it "road<n>".
    const double entered = 1 + std::floor((z + 920.0) / 160.0) + 1;
    EXPECT_EQ(count[0] - 1, entered) << r.out;

    // The last moved block carries the newest name.
    const int newest = static_cast<int>(count[0]) - 1;
    const auto named = runGame("key down Up\nseconds 45\nget active:road" + std::to_string(newest) +
                                   "\nget active:road" + std::to_string(newest + 1) + "\n",
                               ride(d), d.path);
    EXPECT_THAT(named.out, ::testing::HasSubstr("road" + std::to_string(newest) + "=true"));
    EXPECT_THAT(named.out, ::testing::HasSubstr("road" + std::to_string(newest + 1) + "=missing"));
}

TEST(RideWorld, TheEnvironmentDrawNeverRepeatsThePreviousOneUnlessTheSecondDrawDoes) {
    TempDir d;
    std::string script;
    for (int i = 0; i < 30; ++i)
        script +=
            "frames 1\nget GenerateRM.index\nget GenerateRM.currentRM\nscene highWayGameplay\n";
    const auto r = runGame(script, ride(d, "5"), d.path);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto draws = numbers(r.out, "GenerateRM.index");
    const auto envs = numbers(r.out, "GenerateRM.currentRM");
    ASSERT_EQ(draws.size(), 30u);
    const int table[25] = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2,
                           3, 4, 2, 1, 2, 3, 4, 0, 1, 2, 3, 4};
    std::map<int, int> seen;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        EXPECT_EQ(envs[i], table[static_cast<int>(draws[i])]);
        ++seen[static_cast<int>(envs[i])];
        if (i > 0 && draws[i] == draws[i - 1]) {
            EXPECT_LE(draws[i], 3) << "only the second draw (0..3) may repeat, at " << i;
        }
    }
    EXPECT_GE(seen.size(), 4u) << "the environments vary";
}

TEST(RideWorld, PassingTrafficCountsOvertakes) {
    TempDir d;
    const auto r = runGame(
        "key down Up\nseconds 40\nget GamePlayController.overTakes\n"
        "get GamePlayController.isGameEnded\n",
        ride(d), d.path);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto overtakes = numbers(r.out, "GamePlayController.overTakes");
    ASSERT_EQ(overtakes.size(), 1u);
    EXPECT_GT(overtakes[0], 0) << r.out;
}

TEST(RideWorld, ATenMinuteRideKeepsABoundedNumberOfObjects) {
    TempDir d;
    // Full throttle at the right edge of the road, topped up with fuel every half minute.
    std::string script = "key down Up\naxis Horizontal 1\n";
    for (int i = 0; i < 20; ++i)
        script +=
            "seconds 30\nset playerBIKEControl.bikeFuel 100\nget objects\n"
            "get GamePlayController.isGameEnded\n";
    const auto r = runGame(script, ride(d), d.path);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto counts = numbers(r.out, "objects");
    ASSERT_EQ(counts.size(), 20u);
    for (const auto& [k, v] : answers(r.out))
        if (k == "GamePlayController.isGameEnded") {
            ASSERT_EQ(v, "false") << "the ride went on";
        }
    const double afterTwoMinutes = counts[3];
    for (std::size_t i = 4; i < counts.size(); ++i)
        EXPECT_LE(counts[i], afterTwoMinutes + 40) << "at " << (i + 1) * 30 << " s";
}
