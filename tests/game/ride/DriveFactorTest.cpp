// The drive-factor integrator: throttle and brake from the held flags, keys, the "Vertical" axis,
// the gamepad and the head's pitch, and what the bike makes of them.

#include "RideScene.h"

using namespace game;
using namespace game::test;

// Follows the throttle level from idle at 1 up to the top level, through speed, engine pitch and
// distance, and back down after release.
TEST(DriveFactors, HeldThrottleReachesTheTopLevelAtOnePointSixFiveASecond) {
    RideScene s;
    s.buildAndStart();
    s.input.scriptKey(eng::Key::Up, true);
    s.run(1.0);
    EXPECT_NEAR(btnRace::bikeSpeedValue, 1.0f + 1.65f, 1e-4);
    s.run(1.5);  // 4 levels take 2.42 s
    EXPECT_FLOAT_EQ(btnRace::bikeSpeedValue, 5.0f) << "held at the bike's top level";
    EXPECT_FLOAT_EQ(btnRace::bikeBrakeValue, 1.0f);
    // Gives the body time to take over the final level before its speed is read.
    s.frames(2);
    EXPECT_NEAR(s.bikeBody()->velocity().z, 110.0f, 1e-3) << "5.0 × 22";
    EXPECT_NEAR(playerBIKEControl::CurrentBikeSpeed, 110.0f, 1e-3);
    EXPECT_EQ(GamePlayController::speed, 110);
    // The engine's pitch is the throttle level divided by 6, so 5 / 6 at the top.
    EXPECT_NEAR(s.bikeObject()->getComponent<eng::AudioSource>()->pitch(), 5.0f / 6.0f, 1e-6);
    const float z = s.bikeObject()->transform().position().z;
    s.run(1.0);
    // One frame at this speed covers 110 / 64, about 1.7 units, so the tolerance forgives a single
    // frame more or less.
    EXPECT_NEAR(s.bikeObject()->transform().position().z - z, 110.0f, 2.5f);

    // Released, the "Vertical" axis falls back to 0 within 1/3 s; then the throttle idles back.
    s.input.scriptKey(eng::Key::Up, false);
    s.run(0.5);
    // Read only after the axis has settled at 0. Measured from the moment of release, the drop
    // would also hold the time in which the axis was still above 0.
    const float released = btnRace::bikeSpeedValue;
    EXPECT_LT(released, 5.0f);
    s.run(1.0);
    EXPECT_NEAR(btnRace::bikeSpeedValue, released - 0.05f, 1e-4) << "0.05 a second";
}

// The brake acts in two ways: its factor divides the speed, and it lowers the throttle level while
// held. Here the level falls from 5 to 5 - 0.5 × 2.05 = 3.975.
TEST(DriveFactors, BrakeDividesTheSpeedAndReleasesQuickly) {
    RideScene s;
    s.buildAndStart();
    btnRace::throttleHeld = true;
    // Longer than the 2.42 s the level needs, so braking starts from exactly 5.
    s.run(3.0);
    btnRace::throttleHeld = false;
    btnRace::brakeHeld = true;
    s.run(0.5);
    EXPECT_FLOAT_EQ(btnRace::bikeBrakeValue, 2.0f) << "bike 0's largest divisor, reached in 0.5 s";
    EXPECT_NEAR(btnRace::bikeSpeedValue, 5.0f - 0.5f * (2.0f + 0.05f), 1e-3)
        << "the brake pulls the throttle toward idle too";
    s.frames(1);
    EXPECT_NEAR(s.bikeBody()->velocity().z, btnRace::bikeSpeedValue / 2.0f * 22.0f, 1e-3);
    btnRace::brakeHeld = false;
    s.frames(6);  // 6/64 s at 10 a second: not quite there
    // Six frames take off 6/64 × 10 = 0.9375, leaving 2 - 0.9375 = 1.0625. A seventh would take
    // the factor to about 0.91, so it must stop at 1.
    EXPECT_NEAR(btnRace::bikeBrakeValue, 1.0625f, 1e-5);
    s.frames(1);
    EXPECT_FLOAT_EQ(btnRace::bikeBrakeValue, 1.0f) << "back to 1 at 10 a second";
}

namespace {

// One input and which of the two factors it may move. Both flags are checked in each case, so an
// input that also moves the other factor fails.
struct InputCase {
    const char* name;
    void (*press)(eng::ControlInput&);
    bool throttles;
    bool brakes;
};

class DriveInputs : public ::testing::TestWithParam<InputCase> {};

}  // namespace

TEST_P(DriveInputs, EachInputDrivesOnlyItsFactor) {
    const InputCase& c = GetParam();
    RideScene s;
    s.buildAndStart();
    // The pad is connected in all cases, including the keyboard ones, so an idle pad must not move
    // either factor.
    s.input.scriptGamepadConnect(true);
    c.press(s.input);
    // A quarter of a second raises the throttle by about 0.25 × 1.65 = 0.41, clearly above its
    // idle value of 1.
    s.run(0.25);
    EXPECT_EQ(btnRace::bikeSpeedValue > 1.0f, c.throttles) << btnRace::bikeSpeedValue;
    EXPECT_EQ(btnRace::bikeBrakeValue > 1.0f, c.brakes) << btnRace::bikeBrakeValue;
}

// The "Nothing" case is the control: starting the scene with a connected pad leaves both factors
// at 1, so in the other cases the change comes from the input.
INSTANTIATE_TEST_SUITE_P(
    Hud, DriveInputs,
    ::testing::Values(
        InputCase{"KeyUp", [](eng::ControlInput& i) { i.scriptKey(eng::Key::Up, true); }, true,
                  false},
        InputCase{"KeyW", [](eng::ControlInput& i) { i.scriptKey(eng::Key::W, true); }, true,
                  false},
        InputCase{"VerticalAxisUp",
                  [](eng::ControlInput& i) { i.setVirtualAxis("Vertical", 0.5f); }, true, false},
        InputCase{"PadButton4",
                  [](eng::ControlInput& i) { i.scriptGamepadButton(eng::kPadLeftShoulder, true); },
                  true, false},
        InputCase{"KeyDown", [](eng::ControlInput& i) { i.scriptKey(eng::Key::Down, true); }, false,
                  true},
        InputCase{"KeyS", [](eng::ControlInput& i) { i.scriptKey(eng::Key::S, true); }, false,
                  true},
        InputCase{"KeySpace", [](eng::ControlInput& i) { i.scriptKey(eng::Key::Space, true); },
                  false, true},
        InputCase{"VerticalAxisDown",
                  [](eng::ControlInput& i) { i.setVirtualAxis("Vertical", -0.5f); }, false, true},
        InputCase{"PadButton5",
                  [](eng::ControlInput& i) { i.scriptGamepadButton(eng::kPadRightShoulder, true); },
                  false, true},
        InputCase{"Nothing", [](eng::ControlInput&) {}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// A head pitch and the button it should press; at most one of the two is expected.
struct PitchCase {
    const char* name;
    float pitch;  // degrees, looking down positive
    bool race;
    bool brake;
};

class HeadsetPitch : public ::testing::TestWithParam<PitchCase> {};

}  // namespace

// Checks the chain in two steps: one frame sets the pressed flags from the pitch, and a further
// quarter second shows that the flags move the factors.
TEST_P(HeadsetPitch, LookingDownThrottlesAndUpBrakes) {
    const PitchCase& c = GetParam();
    RideScene s;
    s.store.setInt("VR", 1);
    s.buildAndStart();
    s.input.scriptHead(-90.0f, c.pitch);
    s.frames(1);
    EXPECT_EQ(s.race->racePressed, c.race);
    EXPECT_EQ(s.race->brakePressed, c.brake);
    // The scripted yaw of -90 is brought into range by a full turn: -90 + 360 = 270.
    EXPECT_FLOAT_EQ(btnRace::bikeMovement, 270.0f) << "yaw in 0..360";
    s.run(0.25);
    EXPECT_EQ(btnRace::bikeSpeedValue > 1.0f, c.race);
    EXPECT_EQ(btnRace::bikeBrakeValue > 1.0f, c.brake);
}

INSTANTIATE_TEST_SUITE_P(Hud, HeadsetPitch,
                         ::testing::Values(PitchCase{"SlightlyDownDoesNothing", 0.05f, false,
                                                     false},
                                           PitchCase{"DownThrottles", 0.08f, true, false},
                                           PitchCase{"SlightlyUpDoesNothing", -0.09f, false, false},
                                           PitchCase{"UpBrakes", -0.11f, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });
