// Headset riding: the head's pitch throttles and brakes, its yaw is the steering angle, read
// from the headset rig's head as the input's head pose turns it.

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/input/ControlInput.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/HeadsetRig.h"
#include "game/hud/btnRace.h"
#include "support/HostFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// Scripts head poses into a btnRace component and checks its pressed flags and its speed, brake
// and steering values. HeadsetRide builds a small scene in which btnRace is given the rig's head,
// and look() passes a pose through ControlInput before the host steps. The speed, brake and
// steering values are static, so one ride could leak into the next; the fixture sets them before
// the build and again on the way out.
constexpr double kFrame = 1.0 / 64.0;

class HeadsetRide {
  public:
    eng::FrameHost host;
    eng::SettingsStore store = eng::SettingsStore::inMemory();
    eng::ControlInput input;
    btnRace* drive = nullptr;
    eng::HeadsetRig* rig = nullptr;

    // The store and the input are made current, and "VR" is stored, before the build starts, so
    // components created in it already find both. The head is handed to btnRace before endBuild().
    explicit HeadsetRide(int vr = 1) {
        eng::setCurrent(&store);
        eng::setCurrent(&input);
        store.setInt("VR", vr);
        btnRace::bikeSpeedValue = 1.0f;
        btnRace::bikeBrakeValue = 1.0f;
        btnRace::bikeMovement = 0.0f;
        host.beginBuild();
        rig = &eng::HeadsetRig::create(host, "VRCamera");
        drive = &host.createObject("HUD").addComponent<btnRace>();
        drive->VRCamera = rig->head;
        host.endBuild();
    }
    // The host is declared first and therefore destroyed last, after store and input. Unloading
    // here lets the scene's components go while both still exist; only then are the current
    // pointers cleared, so none is left pointing at a dead member.
    ~HeadsetRide() {
        host.unloadScene();
        eng::setCurrent<eng::ControlInput>(nullptr);
        eng::setCurrent<eng::SettingsStore>(nullptr);
        btnRace::bikeSpeedValue = 1.0f;
        btnRace::bikeBrakeValue = 1.0f;
        btnRace::bikeMovement = 0.0f;
    }
    // The pose is scripted after beginFrame() and only in the first frame; the n - 1 frames that
    // follow rely on the input holding it. One frame runs even if n is below 1.
    void look(float yaw, float pitch, int n = 3) {
        input.beginFrame(kFrame);
        input.scriptHead(yaw, pitch);
        host.runFrame(kFrame);
        frames(n - 1);
    }
    void frames(int n) { eng::test::runFrames(host, input, n, kFrame); }
};

struct Pitch {
    const char* name;
    float pitch;  // degrees, down positive
    bool race;
    bool brake;
};

class HeadPitch : public testing::TestWithParam<Pitch> {};

TEST_P(HeadPitch, ThrottlesOrBrakes) {
    HeadsetRide r;
    r.look(0.0f, GetParam().pitch);
    EXPECT_EQ(r.drive->racePressed, GetParam().race);
    EXPECT_EQ(r.drive->brakePressed, GetParam().brake);
}

// The small angles bracket the dead zone: downwards it ends between 0.05 and 0.08 degrees, upwards
// between 0.05 and 0.11.
INSTANTIATE_TEST_SUITE_P(
    Degrees, HeadPitch,
    testing::Values(Pitch{"Level", 0.0f, false, false},
                    Pitch{"FiveHundredthsDownDoesNothing", 0.05f, false, false},
                    Pitch{"EightHundredthsDownAccelerates", 0.08f, true, false},
                    Pitch{"ElevenHundredthsUpBrakes", -0.11f, false, true},
                    Pitch{"FiveHundredthsUpDoesNothing", -0.05f, false, false},
                    Pitch{"FarDownAccelerates", 30.0f, true, false},
                    Pitch{"FarUpBrakes", -30.0f, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeadsetDrive, LookingDownSpeedsUpAndLookingUpSlowsDown) {
    HeadsetRide r;
    r.look(0.0f, 10.0f, 64);
    // Copied, because the static value goes on changing during the next look().
    const float fast = btnRace::bikeSpeedValue;
    EXPECT_GT(fast, 2.0f) << "a second of looking down opens the throttle";
    r.look(0.0f, -10.0f, 64);
    EXPECT_LT(btnRace::bikeSpeedValue, fast);
    EXPECT_GT(btnRace::bikeBrakeValue, 1.5f);
}

TEST(HeadsetDrive, YawIsTheSteeringAngleFromZeroToUnder360) {
    HeadsetRide r;
    r.look(20.0f, 0.0f);
    EXPECT_NEAR(btnRace::bikeMovement, 20.0f, 1e-3f);
    // A left turn wraps: 360 - 20 = 340. Back at level the angle must read 0, so a result just
    // under 360 fails too.
    r.look(-20.0f, 0.0f);
    EXPECT_NEAR(btnRace::bikeMovement, 340.0f, 1e-3f);
    r.look(0.0f, 0.0f);
    EXPECT_NEAR(btnRace::bikeMovement, 0.0f, 1e-3f);
}

TEST(HeadsetDrive, NormalModeIgnoresTheHead) {
    HeadsetRide r(0);
    r.look(30.0f, 20.0f, 32);
    EXPECT_FALSE(r.drive->racePressed);
    EXPECT_FLOAT_EQ(btnRace::bikeMovement, 0.0f);
    EXPECT_FLOAT_EQ(btnRace::bikeSpeedValue, 1.0f);
}

}  // namespace
}  // namespace game
