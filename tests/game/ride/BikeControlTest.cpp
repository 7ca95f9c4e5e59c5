// The rider's bike: start line, stat tables, steering sources, lateral limits and lean.

#include "RideScene.h"

#include "game/progress/ArrayPrefs.h"
#include "game/progress/BikeConfiguration.h"
#include "game/progress/ProgressKeys.h"

#include <cmath>

using namespace game;
using namespace game::test;

namespace {

// The frame length as a float, for working out the expected easing of a single frame.
constexpr float kDt = static_cast<float>(RideScene::kFrame);

}  // namespace

// Follows the first three seconds of a ride: placement on the line, the hand-over of the bike's
// body to the HUD, and then the fuel and score clocks.
TEST(RideStart, BikeStartsAtTheLineWithDistanceTenAndFuelDrainsFromTwoSeconds) {
    RideScene s;
    s.build();
    EXPECT_EQ(UIControl::Static.get(), s.hud);
    s.frames(1);
    ASSERT_NE(s.bike(), nullptr);
    const glm::vec3 p = s.bikeObject()->transform().position();
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_NEAR(p.z, GamePlayController::kStartZ, 1.0f) << "at most one frame of riding";
    EXPECT_EQ(s.hud->playerRigidBody.get(), s.bikeBody()) << "the HUD gets the bike's body";
    s.frames(1);
    EXPECT_EQ(GamePlayController::distanceTravelled, 10);
    EXPECT_FLOAT_EQ(s.bikeObject()->transform().position().y, 0.0f) << "the drive step grounds";
    EXPECT_FLOAT_EQ(playerBIKEControl::bikeFuel, 100.0f);

    // The fuel drain counts from the director's activation, at the scene's load.
    s.run(2.0 - 3 * RideScene::kFrame);
    // With frames of 1/64 s, 2 + 125 = 127 frames have run, one short of 2 s. The next frame lands
    // exactly on 2 s and takes the first unit of fuel; after that one unit goes each second.
    EXPECT_FLOAT_EQ(playerBIKEControl::bikeFuel, 100.0f) << "at " << s.host.clock().sceneTime;
    s.frames(1);
    EXPECT_DOUBLE_EQ(s.host.clock().sceneTime, 2.0);
    EXPECT_FLOAT_EQ(playerBIKEControl::bikeFuel, 99.0f);
    s.run(1.0);
    EXPECT_FLOAT_EQ(playerBIKEControl::bikeFuel, 98.0f);
    EXPECT_EQ(GamePlayController::score, 30) << "scaled seconds since the load × 10";
}

// Separates two clocks: fuel runs from the scene's load, while the spawners run from the HUD's
// start message. Fuel is therefore already at 99 before a single spawner is scheduled.
TEST(RideStart, FuelDrainsBeforeTheHudStartsTheRunAndSpawnersWaitForIt) {
    RideScene s;
    // Has to be set before build(), which puts the scene together with the HUD switched off.
    s.hudActive = false;
    s.build();
    s.run(2.0);
    EXPECT_FLOAT_EQ(playerBIKEControl::bikeFuel, 99.0f);
    EXPECT_FALSE(s.director->isScheduled("GenerateTraffic"));
    s.hud->gameObject().setActive(true);  // the HUD sends "OnGameStart"
    for (const char* timer : {"GenerateTraffic", "generatePowerups", "GenerateDynamites",
                              "GenerateFuelCans", "FuelAlertManagement", "generateCoins"})
        EXPECT_TRUE(s.director->isScheduled(timer)) << timer;
    // Stops one frame short of the first traffic interval, so the pair of checks pins the spawn to
    // a single frame.
    s.run(1.0 - RideScene::kFrame);
    EXPECT_TRUE(s.named("Car").empty());
    s.frames(1);
    EXPECT_EQ(s.named("Car").size(), 1u) << "the first vehicle 1 s after the start";
}

// ---------------------------------------------------------------- stat tables

namespace {

// Pairs the stored stats of a bike with the three values it should ride with. Stored stats are
// looked up in steps, not scaled.
struct StatCase {
    const char* name;
    float speed, brake, handling;             // first elements of the stored triples
    float topLevel, brakeDivisor, turnSpeed;  // what the bike rides with
};

class StatTables : public ::testing::TestWithParam<StatCase> {};

}  // namespace

// The stats are stored before the scene starts because the bike takes its values over at its
// start. The default tables are written first, so that the case's values replace them and not the
// other way round.
TEST_P(StatTables, MapTheSelectedBikesStoredStats) {
    const StatCase& c = GetParam();
    RideScene s;
    BikeConfiguration{};  // the catalogue's first start writes the default tables
    // Repeats the value in all three places, so these cases do not depend on which element of the
    // triple is read.
    auto triple = [](float v) { return std::vector<float>{v, v, v}; };
    ArrayPrefs::SetFloatArray(keys::bikeSpeedKey(0), triple(c.speed));
    ArrayPrefs::SetFloatArray(keys::bikeBrakeKey(0), triple(c.brake));
    ArrayPrefs::SetFloatArray(keys::bikeHandlingKey(0), triple(c.handling));
    s.buildAndStart();
    auto* bike = s.bike();
    EXPECT_FLOAT_EQ(bike->bikeSpeedMax, c.topLevel);
    EXPECT_FLOAT_EQ(bike->brakeMax, c.brakeDivisor);
    EXPECT_FLOAT_EQ(bike->turnSpeed, c.turnSpeed);
    EXPECT_FLOAT_EQ(btnRace::bikeSpeedMax, c.topLevel) << "published to the drive buttons";
    EXPECT_FLOAT_EQ(btnRace::bikeBrakeMax, c.brakeDivisor);
    // At the start both drive factors are 1, so the forward speed is 1 × turnSpeed / 1, for
    // example 22 for the lowest handling step.
    EXPECT_NEAR(s.bikeBody()->velocity().z, c.turnSpeed, 1e-3) << "throttle 1 cruises at scale";
}

// Just above each bound, as far as the stored text form (seven significant digits) keeps it.
const float kAbove05 = 0.5000001f;
const float kAbove06 = 0.6000001f;
const float kAbove02 = 0.2000001f;

// Each bound belongs to the step below it: a speed of 0.5 still gives 5.0, and the next storable
// value above it gives 5.2. Exactly 1 is still looked up, but a stat above 1 matches no step and
// leaves the bike's own value, such as 7.5. Zero falls into the lowest step.
INSTANTIATE_TEST_SUITE_P(
    Bike, StatTables,
    ::testing::Values(StatCase{"AtTheLowestBounds", 0.5f, 0.6f, 0.2f, 5.0f, 2.0f, 22.0f},
                      StatCase{"JustAbove", kAbove05, kAbove06, kAbove02, 5.2f, 3.0f, 24.0f},
                      StatCase{"Middle", 0.8f, 0.8f, 0.5f, 5.8f, 4.0f, 25.0f},
                      StatCase{"AtOne", 1.0f, 1.0f, 1.0f, 6.2f, 4.0f, 26.0f},
                      StatCase{"AboveOneKeepsTheTemplate", 1.2f, 1.1f, 1.5f, 7.5f, 4.5f, 30.0f},
                      StatCase{"Zeros", 0.0f, 0.0f, 0.0f, 5.0f, 2.0f, 22.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Bike 0 with no stored changes runs from 1 × 22 = 22 at idle to 5 × 22 = 110 at the top level.
// The steering and drive tests build on these numbers.
TEST(BikeStats, DefaultCatalogueBikeZeroRidesAtTwentyTwoToOneHundredTen) {
    RideScene s;
    s.buildAndStart();
    EXPECT_FLOAT_EQ(s.bike()->bikeSpeedMax, 5.0f);
    EXPECT_FLOAT_EQ(s.bike()->brakeMax, 2.0f);
    EXPECT_FLOAT_EQ(s.bike()->turnSpeed, 22.0f);
}

// ---------------------------------------------------------------- steering

namespace {

// One steering source with the settings that select it. Scheme 1 steers by tilt, scheme 2 by the
// axis, and with VR set to 1 the head's yaw replaces the tilt. The feed is a plain function
// pointer, so its lambdas cannot capture anything.
struct SteerCase {
    const char* name;
    int controlType;
    int vr;
    void (*feed)(RideScene&);
    float expected;  // steering value v; the sideways speed is v × 22
};

class Steering : public ::testing::TestWithParam<SteerCase> {};

float eased(float v, float k) {
    const float t = kDt / k;
    return v < -0.02f ? v + (-1 - v) * t : v > 0.02f ? v + (1 - v) * t : v;
}

}  // namespace

// The control settings go into the store before the scene starts, and the input is fed after it.
// One frame is then enough to see the result, and the expected easing covers exactly that one
// frame.
TEST_P(Steering, SourceGivesTheSidewaysSpeedAndTheLean) {
    const SteerCase& c = GetParam();
    RideScene s;
    s.store.setInt("ControlType", c.controlType);
    s.store.setInt("VR", c.vr);
    s.buildAndStart();
    c.feed(s);
    s.frames(1);
    // Dividing by 22, the default bike's turn speed, turns the sideways speed back into the
    // steering value.
    const float v = s.bikeBody()->velocity().x / 22.0f;
    EXPECT_NEAR(v, c.expected, 1e-5);
    // Lean: v rounded to tenths × tilt (doubled at activation) × -8 degrees about Z.
    const float lean =
        static_cast<float>(eng::math::roundHalfEven(c.expected * 10)) / 10 * 2.0f * -8.0f;
    // For v = -0.25 the tenths are -2.5, which rounds half to even to -2, so the lean is -0.2 × 2
    // × -8 = 3.2 degrees. Rounding away from zero would give 4.8.
    const glm::quat want = eng::math::euler({0, 0, lean});
    EXPECT_LT(eng::math::angle(s.bike()->carBody->transform().rotation(), want), 1e-2f);
    // Doubled tilt moves at about 1.2 × 22 = 26 units a second and would be some 13 units out
    // after half a second, so that case runs into the limit of 9.
    s.run(0.5);
    EXPECT_LT(std::abs(s.bikeObject()->transform().position().x), 9.0f + 1e-4f);
}

// The tilt vector is normalised before use: (0.6, 0, -0.8) already has length 1, while (0.01, 0,
// -1) is divided by √1.0001. The all-zero vector has no direction and must steer 0 instead of
// dividing by its length.
INSTANTIATE_TEST_SUITE_P(
    Bike, Steering,
    ::testing::Values(
        SteerCase{"AxisIsNotDoubled", 2, 0,
                  [](RideScene& s) { s.input.setVirtualAxis("Horizontal", 0.5f); }, 0.5f},
        SteerCase{"AxisLeft", 2, 0,
                  [](RideScene& s) { s.input.setVirtualAxis("Horizontal", -0.25f); }, -0.25f},
        SteerCase{"TiltIsEasedAndDoubled", 1, 0,
                  [](RideScene& s) { s.input.scriptAccel(0.6f, 0.0f, -0.8f); },
                  2 * eased(0.6f, 10)},
        SteerCase{"TiltInTheDeadBandIsOnlyDoubled", 1, 0,
                  [](RideScene& s) { s.input.scriptAccel(0.01f, 0.0f, -1.0f); },
                  2 * 0.01f / std::sqrt(1.0001f)},
        SteerCase{"ZeroTiltSteersZero", 1, 0,
                  [](RideScene& s) { s.input.scriptAccel(0.0f, 0.0f, 0.0f); }, 0.0f},
        SteerCase{"HeadYawInTheHeadset", 1, 1,
                  [](RideScene& s) { s.input.scriptHead(-30.0f, 0.0f); }, 2 * eased(-0.3f, 100)},
        SteerCase{"OtherSchemeDoesNotSteer", 3, 0,
                  [](RideScene& s) {
                      // Feeds both other sources at full strength, so a result of 0 shows that
                      // scheme 3 listens to neither.
                      s.input.setVirtualAxis("Horizontal", 1.0f);
                      s.input.scriptAccel(1.0f, 0.0f, 0.0f);
                  },
                  0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BikeLimits, APushPastALimitIsPutBackInTheSameFrameAtHeightZero) {
    RideScene s;
    s.buildAndStart();
    for (float x : {50.0f, -50.0f}) {
        auto* body = s.bikeBody();
        // Keeps z and changes only side and height, so the frame has to correct both: x back to ±9
        // and y from 3 to 0. The object must follow its body within that same frame.
        body->setPosition({x, 3.0f, body->position().z});
        s.frames(1);
        const glm::vec3 p = body->position();
        EXPECT_FLOAT_EQ(p.x, x > 0 ? 9.0f : -9.0f);
        EXPECT_FLOAT_EQ(p.y, 0.0f);
        EXPECT_FLOAT_EQ(s.bikeObject()->transform().position().x, p.x);
    }
}

// The doubling works on the current value and is not undone on deactivation, so tilt goes from 2
// to 4 on the second activation. isDoubleSpeed stays at 1 all the while.
TEST(BikeLean, EachActivationDoublesTiltAgain) {
    RideScene s;
    s.buildAndStart();
    EXPECT_FLOAT_EQ(s.bike()->tilt, 2.0f);
    s.bikeObject()->setActive(false);
    s.bikeObject()->setActive(true);
    EXPECT_FLOAT_EQ(s.bike()->tilt, 4.0f);
    EXPECT_FLOAT_EQ(playerBIKEControl::isDoubleSpeed, 1.0f);
}

TEST(BikeLean, CameraViewTwoKeepsTheLeanItHad) {
    RideScene s;
    s.buildAndStart();
    s.input.setVirtualAxis("Horizontal", 1.0f);
    s.frames(1);
    const glm::quat leaned = s.bike()->carBody->transform().rotation();
    // Full right steering gives 1 × 2 × -8 = -16 degrees, so 15 is a bound just below the full
    // lean.
    EXPECT_GT(eng::math::angle(leaned, glm::quat(1, 0, 0, 0)), 15.0f);
    // In this view the lean is no longer updated; with centred steering it would otherwise go back
    // to 0 during the next three frames.
    BIKECamera::camIndex = 2;
    s.input.setVirtualAxis("Horizontal", 0.0f);
    s.frames(3);
    EXPECT_LT(eng::math::angle(s.bike()->carBody->transform().rotation(), leaned), 1e-3f);
}

// Switches the brake and then the nitrous on and off, checking each time that the effects, the
// needle and the sound follow the flags and go back when the flag is cleared.
TEST(BikeEffects, BrakeShowsSmokeFadesTheCueAndNitrousTakesTheWheelie) {
    RideScene s;
    CameraModes::fpsmode = false;  // the rear anchor eases only outside first person
    s.buildAndStart();
    auto* bike = s.bike();
    ASSERT_TRUE(bike->smokeTrail);
    ASSERT_TRUE(bike->particleParent);
    EXPECT_FALSE(bike->smokeTrail->activeSelf()) << "the first frames switch the effects off";
    EXPECT_FALSE(bike->particleParent->activeSelf());

    UIControl::isBrakesOn = true;
    s.frames(3);
    EXPECT_TRUE(bike->smokeTrail->activeSelf());
    EXPECT_EQ(s.hud->neddleIndex, 1);
    // Three braking frames take the volume from 1 to 0.85, and the shared value and the playing
    // source must agree. On release it returns to 1 within one frame, with no fade.
    EXPECT_NEAR(SoundController::_tempVol, 0.85f, 1e-6);
    EXPECT_NEAR(s.oneShots[2]->volume(), 0.85f, 1e-6);
    UIControl::isBrakesOn = false;
    s.frames(1);
    EXPECT_FALSE(bike->smokeTrail->activeSelf());
    EXPECT_FLOAT_EQ(SoundController::_tempVol, 1.0f);

    s.nitrous->isNitrousOn = true;
    s.frames(1);
    EXPECT_TRUE(bike->particleParent->activeSelf());
    EXPECT_TRUE(s.boost->enabled());
    EXPECT_EQ(s.hud->neddleIndex, 2);
    EXPECT_TRUE(bike->isUsingNitrous);
    s.run(3);
    EXPECT_LT(eng::math::angle(bike->backAnchor->transform().rotation(), bike->Back_RotationTarget),
              0.5f)
        << "the rear anchor eases into the wheelie";
    s.nitrous->isNitrousOn = false;
    s.frames(1);
    EXPECT_FALSE(bike->particleParent->activeSelf());
    EXPECT_FALSE(s.boost->enabled());
    EXPECT_FALSE(bike->isUsingNitrous);
    // Easing only comes close to its target, so the check waits three seconds and allows half a
    // degree, for the way back to upright as for the way up.
    s.run(3);
    EXPECT_LT(eng::math::angle(bike->backAnchor->transform().rotation(), glm::quat(1, 0, 0, 0)),
              0.5f);
}
