// The run director's timers and spawners: when each fires and where it puts its objects.

#include "RideScene.h"

#include <cmath>
#include <map>
#include <set>

using namespace game;
using namespace game::test;

namespace {

// One object that appeared during a frame.
struct Spawn {
    std::string name;
    double time;       // scene seconds of the frame it appeared in
    glm::vec3 offset;  // its position relative to (0, 0, bike z)
    float turn;        // degrees it is turned from the template's heading
};

// Runs the scene for `seconds` and writes down every object that appeared, by name.
std::vector<Spawn> recordSpawns(RideScene& s, double seconds) {
    std::set<std::uint64_t> seen;
    for (const auto& o : s.host.objects())
        seen.insert(o->sequence());
    std::vector<Spawn> out;
    const int n = static_cast<int>(seconds / RideScene::kFrame + 0.5);
    for (int i = 0; i < n; ++i) {
        s.frames(1);
        const float bikeZ = s.bikeObject()->transform().position().z;
        for (const auto& o : s.host.objects()) {
            if (!seen.insert(o->sequence()).second || o->parent()) continue;
            const glm::vec3 p = o->transform().position();
            out.push_back({o->name(), s.host.clock().sceneTime, p - glm::vec3(0, 0, bikeZ),
                           eng::math::angle(o->transform().rotation(), glm::quat(1, 0, 0, 0))});
        }
    }
    return out;
}

std::vector<Spawn> startingWith(const std::vector<Spawn>& all, const std::string& prefix) {
    std::vector<Spawn> out;
    for (const auto& sp : all)
        if (sp.name.rfind(prefix, 0) == 0) out.push_back(sp);
    return out;
}

bool isWhole(float v) {
    return v == std::round(v);
}

// Spawn times expected from `first` every `period` up to `until`.
std::vector<double> times(double first, double period, double until) {
    std::vector<double> out;
    for (double t = first; t <= until + 1e-9; t += period)
        out.push_back(t);
    return out;
}

std::vector<double> timesOf(const std::vector<Spawn>& spawns) {
    std::vector<double> out;
    for (const auto& sp : spawns)
        out.push_back(sp.time);
    return out;
}

}  // namespace

TEST(RunDirector, EveryTimerFiresOnTimeAndPlacesItsObjectsAheadOfTheBike) {
    RideScene s;
    levelSelection::trafficMode = 1;
    s.buildAndStart();  // "OnGameStart" came with the scene's build, at scene time 0
    const auto all = recordSpawns(s, 46.0 - 2 * RideScene::kFrame);

    // Traffic: 1 s after the start, then every 3 s; 480 or 490 ahead on a lane but the last.
    const auto cars = startingWith(all, "Car");
    EXPECT_EQ(timesOf(cars), times(1, 3, 46));
    std::set<float> lanesUsed;
    std::set<float> aheadUsed;
    for (const auto& c : cars) {
        const int index = std::stoi(c.name.substr(3));
        EXPECT_TRUE(index >= 0 && index <= 15) << c.name;
        lanesUsed.insert(c.offset.x);
        aheadUsed.insert(c.offset.z);
        EXPECT_FLOAT_EQ(c.offset.y, 0.0f);
        // Two-way traffic: the first two lanes face the bike, the others keep their heading.
        const bool facing = c.offset.x == s.lanes[0] || c.offset.x == s.lanes[1];
        EXPECT_NEAR(c.turn, facing ? 180.0f : 0.0f, 1e-2) << "lane " << c.offset.x;
    }
    EXPECT_EQ(lanesUsed.count(s.lanes.back()), 0u) << "the last lane is never used";
    for (float lane : lanesUsed)
        EXPECT_NE(std::find(s.lanes.begin(), s.lanes.end(), lane), s.lanes.end()) << lane;
    for (float ahead : aheadUsed)
        EXPECT_TRUE(std::abs(ahead - 480) < 1e-3 || std::abs(ahead - 490) < 1e-3) << ahead;

    // Coins: 4 s, then every 6 s; 250 ahead at height 3, x from -8 to 5.
    const auto coins = startingWith(all, "Coins");
    EXPECT_EQ(timesOf(coins), times(4, 6, 46));
    for (const auto& c : coins) {
        EXPECT_NE(c.name, "CoinsLast") << "the last template is never drawn";
        EXPECT_TRUE(isWhole(c.offset.x) && c.offset.x >= -8 && c.offset.x <= 5) << c.offset.x;
        EXPECT_FLOAT_EQ(c.offset.y, 3.0f);
        EXPECT_NEAR(c.offset.z, 250.0f, 1e-3);
    }

    // Power-ups at 8 s and 28 s, dynamite at 35 s: 410 to 490 ahead in tens, x from -10 to 9.
    std::vector<Spawn> powers;
    for (const char* name : {"Magnet", "InstantNitrous", "PowerLast"}) {
        const auto some = startingWith(all, name);
        powers.insert(powers.end(), some.begin(), some.end());
    }
    EXPECT_TRUE(startingWith(all, "PowerLast").empty());
    EXPECT_EQ(powers.size(), 2u);
    const auto dynamite = startingWith(all, "Dynamite");
    ASSERT_EQ(dynamite.size(), 1u);
    EXPECT_DOUBLE_EQ(dynamite[0].time, 35.0);
    EXPECT_NE(dynamite[0].name, "Dynamite100") << "the last template is never drawn";
    auto checkAhead = [](const Spawn& sp, float height, float base) {
        EXPECT_TRUE(isWhole(sp.offset.x) && sp.offset.x >= -10 && sp.offset.x <= 9)
            << sp.name << " x " << sp.offset.x;
        EXPECT_FLOAT_EQ(sp.offset.y, height) << sp.name;
        const float steps = (sp.offset.z - base) / 10.0f;
        EXPECT_TRUE(std::abs(steps - std::round(steps)) < 1e-3 && steps >= 1 - 1e-3 &&
                    steps <= 9 + 1e-3)
            << sp.name << " ahead " << sp.offset.z;
    };
    for (const auto& p : powers)
        checkAhead(p, 5.0f, 400.0f);
    checkAhead(dynamite[0], 1.0f, 400.0f);

    // Fuel cans at 45 s: two, one 410 to 490 ahead, the other 510 to 590.
    const auto cans = startingWith(all, "FuelCan");
    ASSERT_EQ(cans.size(), 2u);
    EXPECT_DOUBLE_EQ(cans[0].time, 45.0);
    EXPECT_DOUBLE_EQ(cans[1].time, 45.0);
    checkAhead(cans[0], 1.0f, 400.0f);
    checkAhead(cans[1], 1.0f, 500.0f);

    EXPECT_FLOAT_EQ(playerBIKEControl::bikeFuel, 100.0f - 45.0f) << "one unit a second from 2 s";
    EXPECT_FALSE(s.director->lowFuelNotification);
}

TEST(RunDirector, PowerUpAndDynamiteTimesFollowTheirTable) {
    RideScene s;
    s.buildAndStart();
    const auto all = recordSpawns(s, 30.0);
    std::vector<double> powerTimes;
    for (const auto& sp : all)
        if (sp.name == "Magnet" || sp.name == "InstantNitrous") powerTimes.push_back(sp.time);
    EXPECT_EQ(powerTimes, (std::vector<double>{8.0, 28.0}));
    EXPECT_TRUE(startingWith(all, "Dynamite").empty()) << "dynamite waits 35 s";
}

namespace {

struct TwoWayCase {
    const char* name;
    int trafficMode;
    float turn;  // degrees every vehicle is turned
};

class ThreeLanes : public ::testing::TestWithParam<TwoWayCase> {};

}  // namespace

TEST_P(ThreeLanes, OnlyTheFirstTwoAreUsedAndTwoWayTurnsEveryVehicle) {
    RideScene s;
    s.lanes = {-6.0f, 6.0f, 0.0f};  // the last lane, in the bike's path, is never used
    levelSelection::trafficMode = GetParam().trafficMode;
    s.buildAndStart();
    const auto cars = startingWith(recordSpawns(s, 31.0), "Car");
    ASSERT_EQ(cars.size(), 11u);
    std::set<float> lanesUsed;
    for (const auto& c : cars) {
        lanesUsed.insert(c.offset.x);
        EXPECT_NEAR(c.turn, GetParam().turn, 1e-2);
    }
    EXPECT_EQ(lanesUsed, (std::set<float>{-6.0f, 6.0f}));
}

INSTANTIATE_TEST_SUITE_P(RunDirector, ThreeLanes,
                         ::testing::Values(TwoWayCase{"OneWay", 0, 0.0f},
                                           TwoWayCase{"TwoWay", 1, 180.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunDirector, SecondStartRunsEverySpawnerTwicePerPeriod) {
    RideScene s;
    s.buildAndStart();
    s.director->OnGameStart();  // as the tilt tutorial does after the HUD
    const auto cars = startingWith(recordSpawns(s, 4.5), "Car");
    EXPECT_EQ(cars.size(), 4u) << "two at 1 s (and the second set's first), two at 4 s";
}

namespace {

struct AlertCase {
    const char* name;
    float fuel;
    bool alertBefore;
    bool alertAfter;
};

class FuelAlert : public ::testing::TestWithParam<AlertCase> {};

}  // namespace

TEST_P(FuelAlert, ComesOnBelowTenGoesOffAboveAndKeepsItsStateAtTen) {
    const AlertCase& c = GetParam();
    RideScene s;
    s.buildAndStart();
    s.director->cancelScheduled("FuelDecrease");
    if (c.alertBefore) {
        playerBIKEControl::bikeFuel = 5.0f;
        s.run(1.0);
        ASSERT_TRUE(s.director->lowFuelNotification);
    }
    playerBIKEControl::bikeFuel = c.fuel;
    s.run(1.0);
    EXPECT_EQ(s.director->lowFuelNotification, c.alertAfter);
    EXPECT_EQ(s.imglowFuel->activeSelf(), c.alertAfter);
    EXPECT_EQ(s.lowFuelBeep->isPlaying(), c.alertAfter);
}

INSTANTIATE_TEST_SUITE_P(RunDirector, FuelAlert,
                         ::testing::Values(AlertCase{"BelowTenRaises", 9.9f, false, true},
                                           AlertCase{"TenDoesNotRaise", 10.0f, false, false},
                                           AlertCase{"TenDoesNotClear", 10.0f, true, true},
                                           AlertCase{"AboveTenClears", 10.1f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });
