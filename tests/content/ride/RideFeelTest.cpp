// How the ride looks and sounds beyond its rules: the crash's sparks, debris, flash and skid
// mark, which all go away again; the motor's loudness following the throttle and the wind
// following the speed; a whoosh for a vehicle passed close by; the nitrous loop for the whole
// burn; and the speed lines growing with speed and nitrous.
#include "content/ride/CoreRideTestSupport.h"

#include "content/ride/bikes/CoreCrashShow.h"
#include "content/ride/bikes/CoreRideVoice.h"
#include "content/ride/cameras/CoreSpeedLines.h"
#include "content/ride/world/WorldPassWhoosh.h"
#include "engine/audio/AudioSource.h"
#include "game/hud/NitrousIndicator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace content::test {
namespace {

// Puts one bike from its template on a bare host, with no ride scene around it, and checks what
// its crash show and voice do as the test drives it. Tests set the static throttle, start a crash
// through the bike control or add a helper object, step frames, then read object counts, volumes,
// pitches or streak positions. Time is counted in frames, 64 to a second, and a crash runs at half
// speed, so its effects need twice as many. The host resets most of the static values used, but
// not the nitrous reserve, which tests save and restore themselves.
class RideFeel : public ::testing::Test {
  protected:
    CoreRideHost ride;
    // Members are initialised in the order they are declared, so the host must stay above the bike
    // and the bike above the references to its components. The template has to carry all three
    // components.
    eng::GameObject& bike = ride.bike(0);
    game::playerBIKEControl& control = *bike.getComponent<game::playerBIKEControl>();
    CoreRideVoice& voice = *bike.getComponent<CoreRideVoice>();
    CoreCrashShow& show = *bike.getComponent<CoreCrashShow>();

    // Destroyed objects can still be in the host's list, so they are skipped and a count of 0
    // means gone.
    int named(const std::string& name) const {
        int n = 0;
        for (const auto& o : ride.host.objects())
            if (!o->isDestroyed() && o->name() == name) ++n;
        return n;
    }
    // Rides `seconds` at a steady throttle level.
    void rideAt(float throttle, double seconds) {
        // The frame length is exact in binary, so the division loses nothing: 1.0 gives 64 frames
        // and 3.0 gives 192.
        for (int i = 0; i < static_cast<int>(seconds / CoreRideHost::kFrame); ++i) {
            // Written again before each frame, so the level holds even if something in the frame
            // changes it.
            game::btnRace::bikeSpeedValue = throttle;
            ride.frames(1);
        }
    }
};

TEST_F(RideFeel, ACrashSparksFlashesAndLaysASkidMarkThatAllGoAway) {
    ride.frames(10);
    EXPECT_FALSE(show.crashed());
    EXPECT_EQ(show.effects(), 0);

    // The crash is started by a direct call, with no collision, and the show has one frame to pick
    // it up.
    control.BikeCrashScnarionDynamite();
    ride.frames(1);
    EXPECT_TRUE(show.crashed());
    EXPECT_EQ(named("CrashFlash"), 1);
    EXPECT_GE(named("CrashSpark"), CoreCrashShow::kSparks);
    // Debris and glass share one fixed total, while the sparks above have only a lower bound.
    EXPECT_EQ(named("CrashDebris") + named("CrashGlass"), CoreCrashShow::kDebris);

    ride.frames(64 * 2);  // a second of the half-speed crash: the bike slides
    EXPECT_EQ(named("CrashFlash"), 0) << "the flash is short";
    EXPECT_GT(named("SkidMark"), 3) << "the slide leaves a mark behind it";
    EXPECT_LE(named("SkidMark"), CoreCrashShow::kMaxSkidMarks);

    ride.frames(64 * 16);  // eight scaled seconds: longer than any piece lives
    // The show's own count and the named objects in the host must both reach zero, so neither a
    // stale count nor a forgotten object can pass.
    EXPECT_EQ(show.effects(), 0);
    for (const char* name : {"CrashSpark", "CrashDebris", "CrashGlass", "SkidMark"})
        EXPECT_EQ(named(name), 0) << name;
}

TEST_F(RideFeel, MotorLoudnessFollowsTheThrottleAndTheWindTheSpeed) {
    ride.frames(1);
    auto* motor = bike.getComponent<eng::AudioSource>();
    auto* wind = voice.wind.get();
    ASSERT_TRUE(motor && wind);
    const float top = game::btnRace::bikeSpeedMax;
    // The wind starts from -1 so that a silent wind passes at the lowest throttle, while the motor
    // must already be louder than 0.05 there.
    float lastMotor = 0, lastWind = -1, lastWindPitch = 0;
    // With the maximum reset to 7, the levels are 1, 4 and 7.
    for (float throttle : {1.0f, (1.0f + top) / 2.0f, top}) {
        rideAt(throttle, 1.0);
        EXPECT_GT(motor->volume(), lastMotor + 0.05f) << "throttle " << throttle;
        EXPECT_GT(wind->volume(), lastWind + 0.02f) << "throttle " << throttle;
        EXPECT_GT(wind->pitch(), lastWindPitch) << "throttle " << throttle;
        // The three levels give 0.167, 0.667 and 1.167, the last clamped to 0.9. The voice may
        // change the motor's loudness but must leave this value alone.
        EXPECT_FLOAT_EQ(motor->pitch(), std::clamp(throttle / 6.0f, 0.1f, 0.9f))
            << "the pitch stays the bike control's";
        lastMotor = motor->volume();
        lastWind = wind->volume();
        lastWindPitch = wind->pitch();
    }
    EXPECT_NEAR(lastMotor, CoreRideVoice::kMotorFullGain, 0.01f);

    control.BikeCrashScnarionDynamite();
    // The throttle was last set to its maximum and the test does not lower it, so the quiet has to
    // come from the crash.
    ride.frames(64 * 8);
    EXPECT_LT(motor->volume(), CoreRideVoice::kMotorCrashGain + 0.02f) << "a murmur after a crash";
    EXPECT_LT(wind->volume(), 0.05f) << "the wind dies away";
}

TEST_F(RideFeel, AVehicleComingLevelCloseByWhooshesOnce) {
    ride.frames(1);
    struct Case {
        float sideways;
        int whooshes;
    };
    // The voice's counter runs on across the cases, so the expected total goes 1, 2, 2.
    int total = 0;
    // One close pass on each side and one far off: 7.5 units still counts as close and 20 does
    // not.
    for (const Case c : {Case{2.5f, 1}, Case{-7.5f, 1}, Case{20.0f, 0}}) {
        auto& car = ride.host.createObject("Car");
        car.addComponent<WorldPassWhoosh>();
        const float z = bike.transform().position().z;
        car.transform().setPosition({bike.transform().position().x + c.sideways, 0.0f, z + 30.0f});
        ride.frames(2);
        EXPECT_EQ(voice.whooshes(), total) << "nothing while it is ahead";
        // The bike has moved since the car was placed, so its position is read afresh. The car
        // jumps from ahead to behind between two frames, and the next frame must notice the change
        // of side.
        car.transform().setPosition({bike.transform().position().x + c.sideways, 0.0f,
                                     bike.transform().position().z - 5.0f});
        ride.frames(1);
        total += c.whooshes;
        EXPECT_EQ(voice.whooshes(), total) << "sideways " << c.sideways;
        if (c.whooshes) {
            EXPECT_TRUE(voice.whoosh->isPlaying());
        }
        // The car stays behind the bike for these frames, which must not count as another pass.
        ride.frames(5);
        EXPECT_EQ(voice.whooshes(), total) << "once a pass";
        ride.host.destroy(car);
        ride.frames(60);
    }
}

TEST_F(RideFeel, NitrousSoundsForTheWholeBurnAndStopsAfter) {
    // The fixture makes neither a sound controller nor a nitrous object, so the test adds both.
    auto& sound = game::SoundController::create(ride.host);
    auto& nitrous = ride.host.createObject("Nitrous").addComponent<game::NitrousIndicator>();
    ride.frames(2);
    auto* boost = sound.boostAudioControl.get();
    ASSERT_NE(boost, nullptr);
    EXPECT_FALSE(boost->isPlaying());

    const float reserve = game::NitrousIndicator::NitrousCount;
    // A full reserve keeps the burn from running dry during the five seconds.
    game::NitrousIndicator::NitrousCount = game::NitrousIndicator::kReserveCap;
    nitrous.isNitrousOn = true;
    // Longer than the loop: it must go round, not play once.
    for (int second = 0; second < 5; ++second) {
        ride.frames(64);
        EXPECT_TRUE(boost->isPlaying()) << "second " << second;
    }
    nitrous.isNitrousOn = false;
    ride.frames(2);
    // The checks since the reserve was saved do not end the test when they fail, so this restore
    // is still reached.
    game::NitrousIndicator::NitrousCount = reserve;
    EXPECT_FALSE(boost->isPlaying());
}

TEST_F(RideFeel, SpeedLinesGrowWithSpeedAndMoreUnderNitrous) {
    auto& eye = ride.host.createObject("Eye");
    auto& lines = eye.addComponent<CoreSpeedLines>();
    auto& nitrous = ride.host.createObject("Nitrous").addComponent<game::NitrousIndicator>();
    ride.frames(1);
    // The streaks are children of the eye, and the active ones count as shown.
    const auto shown = [&] {
        int n = 0;
        for (auto* c : eye.children())
            n += c->activeSelf() ? 1 : 0;
        return n;
    };
    rideAt(1.0f, 1.0);  // cruising, about 22 units a second
    EXPECT_EQ(shown(), 0) << "none at a cruise";
    rideAt(game::btnRace::bikeSpeedMax, 3.0);
    EXPECT_EQ(shown(), CoreSpeedLines::kLines);
    const float fast = lines.strength();
    EXPECT_GT(fast, 0.5f);
    const float reserve = game::NitrousIndicator::NitrousCount;
    game::NitrousIndicator::NitrousCount = game::NitrousIndicator::kReserveCap;
    nitrous.isNitrousOn = true;
    ride.frames(64);
    // All the lines are already out at full speed, so nitrous has to show in their strength. With
    // the reference above 0.5, this asks for more than 0.65.
    EXPECT_GT(lines.strength(), fast * 1.3f);
    nitrous.isNitrousOn = false;
    game::NitrousIndicator::NitrousCount = reserve;
    // Nitrous is off and the reserve is back before the run ends. The throttle was left at full,
    // so the lines must go because of this flag, which the host resets afterwards.
    game::GamePlayController::isGameEnded = true;
    ride.frames(64 * 2);
    EXPECT_EQ(shown(), 0) << "gone once the run is over";
}

TEST_F(RideFeel, SpeedLinesShowUndrawnButOnlyMoveWhenAFrameIsDrawn) {
    auto& eye = ride.host.createObject("Eye");
    auto& lines = eye.addComponent<CoreSpeedLines>();
    ride.frames(1);
    rideAt(game::btnRace::bikeSpeedMax, 3.0);
    ASSERT_GT(lines.strength(), 0.5f);
    // Positions are local to the eye, so only the streaks' own movement counts. Each call also
    // checks that every streak is active.
    const auto places = [&] {
        std::vector<glm::vec3> at;
        for (auto* c : eye.children()) {
            EXPECT_TRUE(c->activeSelf()) << "shown whether drawn or not";
            at.push_back(c->transform().localPosition());
        }
        return at;
    };
    const auto before = places();
    ride.frames(5);
    EXPECT_EQ(places(), before) << "nothing draws: the streaks wait";
    // The callback does nothing itself, but having one set makes the host's next frame a drawn
    // one.
    ride.host.drawCallback = [] {};
    ride.frames(1);
    EXPECT_NE(places(), before) << "drawn: they fly past";
    ride.host.drawCallback = {};
}

}  // namespace
}  // namespace content::test
