// The ride scene as the game runs it, driven headless through scripts: the start of a run, the
// fuel drain, the throttle and steering on the keyboard and the touch rig's axis, every bike,
// and the boot scene leading through the menu into the ride. The bike starts at x = 0, between
// the traffic lanes, so these short runs meet no vehicle.
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <sstream>

using namespace e2e;

namespace {

std::vector<std::string> ride(const TempDir& d) {
    return {"--scene", "highWayGameplay", "--data-dir", (d.path / "data").string()};
}

// The answers of `get` lines, by target, in the order printed (a target read twice keeps the
// last answer; use distinct reads where the order matters).
std::map<std::string, std::string> answers(const std::string& out) {
    std::map<std::string, std::string> m;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) m[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return m;
}

// The three numbers of a vector answer ("x y z").
std::array<float, 3> vec3(const std::string& text) {
    std::array<float, 3> v{};
    std::istringstream in(text);
    in >> v[0] >> v[1] >> v[2];
    return v;
}

float number(const std::string& text) {
    return std::stof(text);
}

}  // namespace

TEST(RideCoreRun, ARunStartsAtTheStartLineWithAFullTank) {
    TempDir d;
    auto r = runGame(
        "frames 1\n"
        "get playerBIKEControl.thisPosition\n"
        "frames 2\n"
        "expect GamePlayController.distanceTravelled == 10\n"
        "expect GamePlayController.playerObj == NakedBike\n"
        "expect playerBIKEControl.bikeFuel == 100\n"
        "expect GamePlayController.isGameEnded == false\n"
        "expect time.scale == 1\n",
        ride(d), d.path);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto start = vec3(answers(r.out)["playerBIKEControl.thisPosition"]);
    EXPECT_FLOAT_EQ(start[0], 0.0f);
    EXPECT_FLOAT_EQ(start[1], 0.0f);
    EXPECT_FLOAT_EQ(start[2], -1000.0f);
}

TEST(RideCoreRun, FuelDrainsOneUnitASecondFromTwoSecondsIn) {
    TempDir d;
    auto r = runGame(
        "seconds 1.9\n"
        "expect playerBIKEControl.bikeFuel == 100\n"
        "seconds 0.2\n"
        "expect playerBIKEControl.bikeFuel == 99\n"
        "seconds 1\n"
        "expect playerBIKEControl.bikeFuel == 98\n",
        ride(d), d.path);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(RideCoreRun, HeldThrottleTakesTheFirstBikeToItsTopSpeed) {
    TempDir d;
    auto r = runGame(
        "frames 3\n"
        "get playerBIKEControl.CurrentBikeSpeed\n"
        "key down Up\n"
        "seconds 1\n"
        "get btnRace.bikeSpeedValue\n"
        "seconds 3\n"
        "expect btnRace.bikeSpeedValue == 5\n"
        "seconds 0.5\n"
        "get GamePlayController.speed\n"
        "get playerBIKEControl.CurrentBikeSpeed\n",
        ride(d), d.path);
    ASSERT_EQ(r.status, 0) << r.err;
    auto a = answers(r.out);
    // 1.65 a second from the idle level 1, read after 60 frames of 1/60 s.
    EXPECT_NEAR(number(a["btnRace.bikeSpeedValue"]), 2.65f, 0.03f);
    EXPECT_NEAR(number(a["playerBIKEControl.CurrentBikeSpeed"]), 110.0f, 0.01f) << "5.0 × 22";
    EXPECT_EQ(a["GamePlayController.speed"], "110");
}

TEST(RideCoreRun, SteeringMovesTheBikeSidewaysUpToItsLimits) {
    TempDir d;
    auto r = runGame(
        "store ControlType int 2\n"
        "frames 3\n"
        "axis Horizontal 1\n"
        "seconds 0.25\n"
        "get playerBIKEControl.thisPosition\n"
        "seconds 1.5\n"
        "get playerBIKEControl.CurrentBikeSpeed\n"
        "get GamePlayController.speed\n"
        "get playerBIKEControl.thisPosition\n"
        "axis Horizontal 0\n"
        "seconds 0.5\n"
        "get GamePlayController.distanceTravelled\n",
        ride(d), d.path);
    ASSERT_EQ(r.status, 0) << r.err;
    // Two reads of one target: the first is in the stream before the second.
    std::vector<std::array<float, 3>> positions;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("playerBIKEControl.thisPosition=", 0) == 0)
            positions.push_back(vec3(line.substr(line.find('=') + 1)));
    }
    ASSERT_EQ(positions.size(), 2u) << r.out;
    EXPECT_GT(positions[0][0], 3.0f) << "full lock moves 22 units a second sideways";
    EXPECT_LT(positions[0][0], 6.0f);
    // The drive step puts the bike back on its limit; the next physics step may carry it one
    // step (22 × 0.02) past before the position is read again.
    EXPECT_GE(positions[1][0], 10.0f - 1e-3f);
    EXPECT_LE(positions[1][0], 10.0f + 22.0f * 0.02f + 1e-3f);
    EXPECT_FLOAT_EQ(positions[1][1], 0.0f) << "held on the road";
}

TEST(RideCoreRun, SteeringLeftStopsAtTheLeftLimit) {
    TempDir d;
    auto r = runGame(
        "frames 3\n"
        "axis Horizontal -1\n"
        "seconds 1\n"
        "get playerBIKEControl.thisPosition\n",
        ride(d), d.path);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto p = vec3(answers(r.out)["playerBIKEControl.thisPosition"]);
    EXPECT_LE(p[0], -10.0f + 1e-3f);
    EXPECT_GE(p[0], -10.0f - 22.0f * 0.02f - 1e-3f);
}

TEST(RideCoreRun, ClassWideValuesAreReadableInTheRealScene) {
    TempDir d;
    auto r = runGame(
        "key down Up\n"
        "seconds 2\n"
        "get playerBIKEControl.CurrentBikeSpeed\n"
        "get playerBIKEControl.isDoubleSpeed\n"
        "get GamePlayController.score\n"
        "get GamePlayController.speed\n"
        "get GamePlayController.overTakes\n"
        "get GamePlayController.collectedCoinsCounts\n"
        "get btnRace.bikeSpeedValue\n"
        "get btnRace.bikeSpeedMax\n"
        "get btnRace.bikeBrakeMax\n"
        "get BIKESelection.BIKEIndex\n"
        "get time.scene\n",
        ride(d), d.path);
    ASSERT_EQ(r.status, 0) << r.err;
    auto a = answers(r.out);
    EXPECT_EQ(a["playerBIKEControl.isDoubleSpeed"], "1");
    EXPECT_EQ(a["btnRace.bikeSpeedMax"], "5") << "the first bike's top level";
    EXPECT_EQ(a["btnRace.bikeBrakeMax"], "2");
    EXPECT_EQ(a["BIKESelection.BIKEIndex"], "0");
    EXPECT_EQ(a["GamePlayController.overTakes"], "0");
    EXPECT_EQ(a["GamePlayController.collectedCoinsCounts"], "0");
    const float sceneTime = number(a["time.scene"]);
    EXPECT_NEAR(number(a["GamePlayController.score"]), sceneTime * 10, 1.0f);
    EXPECT_NEAR(number(a["GamePlayController.speed"]),
                number(a["playerBIKEControl.CurrentBikeSpeed"]), 1.0f);
    EXPECT_GT(number(a["btnRace.bikeSpeedValue"]), 3.0f);
}

TEST(RideCoreRun, EveryBikeSpawnsAndReachesItsTopSpeed) {
    // Top throttle level × velocity scale from each bike's starting stats.
    struct Bike {
        const char* model;
        float topSpeed;
    };
    const Bike bikes[] = {{"NakedBike", 5.0f * 22},  {"CruiserBike", 5.0f * 24},
                          {"DirtBike", 5.0f * 25},   {"ChopperBike", 5.2f * 25},
                          {"TourerBike", 5.5f * 26}, {"SportBike", 5.8f * 26}};
    TempDir d;
    std::string script = "key down Up\n";
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i);
        script += "set BIKESelection.BIKEIndex " + n + "\nscene highWayGameplay\nframes 2\n" +
                  "expect GamePlayController.playerObj == " + bikes[i].model + "\n" +
                  "expect GamePlayController.distanceTravelled == 10\n" + "seconds 4\n" +
                  "get playerBIKEControl.CurrentBikeSpeed\n" +
                  "expect GamePlayController.isGameEnded == false\n";
    }
    auto r = runGame(script, {"--data-dir", (d.path / "data").string()}, d.path);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<float> speeds;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("playerBIKEControl.CurrentBikeSpeed=", 0) == 0)
            speeds.push_back(number(line.substr(line.find('=') + 1)));
    }
    ASSERT_EQ(speeds.size(), 6u) << r.out;
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(speeds[i], bikes[i].topSpeed, 0.01f) << bikes[i].model;
}

TEST(RideCoreRun, TheBootSceneLeadsThroughTheMenuIntoTheRide) {
    TempDir d;
    auto r = runGame(
        "ads nofill\nseconds 4.5\n"
        "expect scene == MainMenu\n"
        "expect text:coinsTxt == 0\n"
        "click Play\nframes 2\nclick Next\nframes 2\nclick ControlTilt\nframes 1\n"
        "click oneway\nseconds 1\n"
        "expect scene == highWayGameplay\n"
        "expect GamePlayController.playerObj == NakedBike\n",
        {"--data-dir", (d.path / "data").string()}, d.path);
    EXPECT_EQ(r.status, 0) << r.err;
}

// Riding into the back of a slower vehicle is a crash, not a ride in its slipstream: the bike is
// moved into a lane where traffic runs ahead of it and kept at full throttle.
TEST(RideCoreRun, RidingIntoTheBackOfAVehicleEndsTheRun) {
    TempDir d;
    auto r = runGame(
        "set GenerateRM.forcedVariant 0\nscene highWayGameplay\nkey down Up\nseconds 2\n"
        "axis Horizontal 1\nframes 7\naxis Horizontal 0\nseconds 30\n"
        "get GamePlayController.isGameEnded\nget playerBIKEControl.currentState\n",
        {"--data-dir", (d.path / "data").string()}, d.path);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto a = answers(r.out);
    EXPECT_EQ(a.at("GamePlayController.isGameEnded"), "true") << r.out;
}
