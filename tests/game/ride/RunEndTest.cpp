// The end of a run: the crash into traffic with its fall-down, the empty tank, and the hand-off
// through the banner hold and the interstitial to the end screen.

#include "RideScene.h"

#include <cmath>

using namespace game;
using namespace game::test;

namespace {

// A scene with a vehicle standing in the bike's path, 40 units ahead of the start line.
struct CrashRun {
    RideScene s;
    eng::GameObject* car = nullptr;
    int gameEndedRaises = 0;
    // Stays at -1 until crash() has run, so sinceCrash() means something only after that.
    double crashedAt = -1;  // real seconds

    // The headset setting goes into the store before the scene is built, so it is there from the
    // start. Nitrous is switched on only after the start, so a test that needs it must run some
    // frames before the crash.
    explicit CrashRun(bool nitrous = false, int vr = 0) {
        s.store.setInt("VR", vr);
        s.buildAndStart();
        playerBIKEControl::gameEnded.subscribe(this, [this] { ++gameEndedRaises; });
        car =
            &s.host.instantiate(RideScene::trafficTemplate(3), {0, 0, -960}, glm::quat(1, 0, 0, 0));
        s.nitrous->isNitrousOn = nitrous;
    }
    // The event is static and outlives this object, and the handler captures this. Without the
    // unsubscribe, a later raise would call into a destroyed CrashRun.
    ~CrashRun() { playerBIKEControl::gameEnded.unsubscribe(this); }

    // Rides into the vehicle; true once the bike is down.
    bool crash() {
        const bool down =
            s.runUntil([&] { return s.bike()->currentState == playerstates::Playerdead; }, 5.0);
        // Taken even when the wait times out, so callers must assert the result before they use
        // the time.
        crashedAt = s.host.clock().unscaledTime;
        return down;
    }
    // Unscaled time keeps counting real seconds while the crash runs the scene at half speed.
    double sinceCrash() const { return s.host.clock().unscaledTime - crashedAt; }
};

}  // namespace

// Checks the state right after the impact first, then lets the scene run on to show that nothing
// frozen moves again and that no second crash is raised.
TEST(Crash, TrafficStopsTheRideAndTheBikeAtHalfTime) {
    CrashRun r;
    ASSERT_TRUE(r.crash());
    auto& s = r.s;
    auto* bike = s.bike();
    EXPECT_FLOAT_EQ(s.host.timeScale(), 0.5f);
    EXPECT_LE(btnRace::bikeSpeedValue, 0.05f * RideScene::kFrame)
        << "0, then the drive buttons' slow return toward idle";
    EXPECT_FLOAT_EQ(bike->turnSpeed, 0.0f);
    EXPECT_FLOAT_EQ(bike->wheelSpeed, 0.0f);
    EXPECT_FLOAT_EQ(playerBIKEControl::isDoubleSpeed, 1.0f);
    EXPECT_TRUE(GamePlayController::isGameEnded);
    EXPECT_EQ(r.gameEndedRaises, 1);
    EXPECT_EQ(s.bikeBody()->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(s.bikeBody()->constraints(), eng::RigidbodyConstraints::FreezeAll);
    EXPECT_FALSE(s.bikeObject()->getComponent<eng::BoxCollider>()->enabled());
    EXPECT_FLOAT_EQ(s.bikeObject()->getComponent<eng::AudioSource>()->pitch(), 0.5f);
    EXPECT_EQ(r.car->getComponent<StopCarProbe>()->stops, 1);
    EXPECT_TRUE(s.oneShots[0]->isPlaying()) << "the crash cue on the first one-shot source";
    EXPECT_FALSE(s.boost->enabled());

    // The director stops its run: figures frozen, every spawner cancelled, the hand-off due.
    EXPECT_FALSE(s.director->enabled());
    for (const char* timer :
         {"FuelDecrease", "GenerateTraffic", "generatePowerups", "GenerateDynamites",
          "GenerateFuelCans", "FuelAlertManagement", "generateCoins"})
        EXPECT_FALSE(s.director->isScheduled(timer)) << timer;
    EXPECT_TRUE(s.director->isScheduled("gameEndMenuActive"));
    // Noted right after the crash and compared again more than three real seconds later, when a
    // bike or director still running would have changed them.
    const float z = s.bikeObject()->transform().position().z;
    const int distance = GamePlayController::distanceTravelled;
    const int score = GamePlayController::score;

    // The first-person camera shakes for 1.6 scaled seconds, then is back where it was.
    bool shook = false;
    // A single frame could catch the shake at zero, so one displaced frame out of 20 is enough.
    for (int i = 0; i < 20; ++i) {
        s.frames(1);
        shook = shook || s.fpsCamera->transform().localPosition() != glm::vec3(0.0f);
    }
    EXPECT_TRUE(shook);
    // 1.6 scaled seconds at time scale 0.5 take 3.2 real seconds. The 20 frames already run give
    // some margin.
    s.run(3.2);
    EXPECT_EQ(s.fpsCamera->transform().localPosition(), glm::vec3(0.0f));

    // The vehicle is turned to -25, 0 or 25 degrees; the bike itself stays where it crashed.
    const float carYaw = eng::math::angle(r.car->transform().rotation(), glm::quat(1, 0, 0, 0));
    // The angle has no sign, so a turn to -25 and a turn to 25 both read as 25.
    EXPECT_TRUE(std::abs(carYaw) < 0.01f || std::abs(carYaw - 25.0f) < 0.01f) << carYaw;
    EXPECT_FLOAT_EQ(s.bikeObject()->transform().position().z, z);
    EXPECT_EQ(GamePlayController::distanceTravelled, distance);
    EXPECT_EQ(GamePlayController::score, score);
    EXPECT_EQ(r.gameEndedRaises, 1) << "the disabled collider allows no second crash";
}

namespace {

// One way of going down: whether nitrous is on at the crash, and whether the rear anchor is then
// expected to somersault before it slides.
struct FallCase {
    const char* name;
    bool nitrous;
    bool somersault;
};

class FallDown : public ::testing::TestWithParam<FallCase> {};

}  // namespace

// Follows the rear anchor from the crash to its final pose. Both cases must end in the same place,
// and only the height reached on the way and the scheduled bringBikeToGround tell them apart.
TEST_P(FallDown, RearAnchorSlidesOntoItsSideAfterAnySomersault) {
    CrashRun r(GetParam().nitrous);
    // Gives the bike time to pick up the nitrous flag set by the constructor. Crashing at once
    // could test the plain slide in both cases.
    r.s.frames(2);
    EXPECT_EQ(r.s.bike()->isUsingNitrous, GetParam().nitrous);
    ASSERT_TRUE(r.crash());
    auto& s = r.s;
    auto* bike = s.bike();
    // The end position is measured from where the bike stood at the crash, so this must be read
    // before the tweens run.
    const glm::vec3 P = s.bikeObject()->transform().position();
    // The side the bike falls to, as a sign: it mirrors the sideways slide and both angles of the
    // final pose.
    const float R = bike->rotateDir;
    EXPECT_TRUE(R == -1.0f || R == 1.0f);
    s.frames(1);
    EXPECT_FALSE(bike->isbikefalldown) << "the fall-down step ran";
    EXPECT_EQ(bike->isScheduled("bringBikeToGround"), GetParam().somersault);

    float highest = -1e9f;
    // Five real seconds are 2.5 scaled seconds at half time, and the height is sampled every frame
    // because the peak is gone by the end.
    for (int i = 0; i < static_cast<int>(5.0 / RideScene::kFrame); ++i) {
        s.frames(1);
        highest = std::max(highest, bike->backAnchor->transform().position().y);
    }
    EXPECT_EQ(highest > 5.0f, GetParam().somersault) << "highest " << highest;
    EXPECT_FALSE(bike->isUsingNitrous);
    // Either way the last tweens leave it on its side, 10 to the side and 100 ahead.
    const glm::vec3 end = bike->backAnchor->transform().position();
    // With R at -1 the anchor ends 10 to the negative side of P, with R at 1 just as far to the
    // positive side.
    EXPECT_NEAR(end.x, P.x + 10 * R, 1e-3);
    EXPECT_NEAR(end.y, P.y, 1e-3);
    EXPECT_NEAR(end.z, P.z + 100, 1e-3);
    const glm::quat pose = eng::math::euler({0.0f, 50.0f * R, 70.0f * R});
    EXPECT_LT(eng::math::angle(bike->backAnchor->transform().rotation(), pose), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Crash, FallDown,
                         ::testing::Values(FallCase{"Slide", false, false},
                                           FallCase{"NitrousSomersault", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Walks through the hand-off in order: timer, banner hold, interstitial, end screen. Each stage
// also checks that the next has not begun, so a skipped wait fails here.
TEST(Crash, HandOffComesOnePointFiveScaledSecondsLaterAndEndsOnTheEndScreen) {
    CrashRun r;
    ASSERT_TRUE(r.crash());
    auto& s = r.s;
    // 1.5 s at time scale 0.5: three real seconds.
    ASSERT_TRUE(s.runUntil([&] { return !s.director->isScheduled("gameEndMenuActive"); }, 4.0));
    // The timer can only fire on a frame, so the time may be off by up to a frame and a half.
    EXPECT_NEAR(r.sinceCrash(), 3.0, 1.5 * RideScene::kFrame);
    EXPECT_TRUE(s.adLoader->activeSelf()) << "the banner is held before the interstitial";
    EXPECT_FALSE(s.gameEndMenu->activeSelf());

    ASSERT_TRUE(s.runUntil([&] { return s.net->shownAd() != nullptr; }, 10.0))
        << "the interstitial follows the banner hold";
    EXPECT_FALSE(s.adLoader->activeSelf());
    EXPECT_FALSE(s.gameEndMenu->activeSelf()) << "the end screen waits for the ad";
    EXPECT_FALSE(s.oneShots[1]->isPlaying());
    // Closing the ad runs the after-ad action within this call, so the checks below need no
    // further frame.
    EXPECT_TRUE(s.net->closeShownAd());

    // The after-ad action.
    EXPECT_FLOAT_EQ(s.host.timeScale(), 0.0f);
    EXPECT_TRUE(s.gameEndMenu->activeSelf());
    EXPECT_TRUE(s.oneShots[1]->isPlaying()) << "game over on the second source: the first "
                                               "still plays the crash";
    EXPECT_FALSE(s.lowFuelBeep->isPlaying());
}

// With VR set to 1 the hand-off leads to the fail panel, and time goes on at 0.9 where the end
// screen would stop it.
TEST(Crash, InTheHeadsetNoCameraShakesAndTheFailPanelReplacesTheAd) {
    CrashRun r(false, 1);
    ASSERT_TRUE(r.crash());
    auto& s = r.s;
    for (int i = 0; i < 20; ++i) {
        s.frames(1);
        EXPECT_EQ(s.fpsCamera->transform().localPosition(), glm::vec3(0.0f));
    }
    ASSERT_TRUE(s.runUntil([&] { return s.vrFailPanel->activeSelf(); }, 4.0));
    EXPECT_FLOAT_EQ(s.host.timeScale(), 0.9f);
    // Longer than the 10 s the other crash test allows for the ad, so its absence here is not just
    // a matter of waiting too briefly.
    s.run(15.0);
    EXPECT_EQ(s.net->shownAd(), nullptr);
    EXPECT_FALSE(s.adLoader->activeSelf());
    EXPECT_FALSE(s.gameEndMenu->activeSelf());
}

TEST(Crash, DynamiteCrashEndsTheRunWithoutAVehicle) {
    RideScene s;
    s.buildAndStart();
    int raises = 0;
    // The address of the local counter serves as the key, and the same key removes the handler
    // before the counter goes out of scope.
    playerBIKEControl::gameEnded.subscribe(&raises, [&] { ++raises; });
    // Called directly, with no collision and no vehicle, yet it must leave the same ended state as
    // a traffic crash.
    s.bike()->BikeCrashScnarionDynamite();
    EXPECT_EQ(raises, 1);
    EXPECT_EQ(s.bike()->currentState, playerstates::Playerdead);
    EXPECT_FLOAT_EQ(s.host.timeScale(), 0.5f);
    EXPECT_TRUE(GamePlayController::isGameEnded);
    EXPECT_EQ(s.bikeBody()->constraints(), eng::RigidbodyConstraints::FreezeAll);
    EXPECT_FALSE(s.bikeObject()->getComponent<eng::BoxCollider>()->enabled());
    EXPECT_TRUE(s.oneShots[0]->isPlaying());
    EXPECT_TRUE(s.director->isScheduled("gameEndMenuActive"));
    playerBIKEControl::gameEnded.unsubscribe(&raises);
}

// An empty tank ends the run by another path than a crash: the director stops and the hand-off is
// scheduled, but gameEnded is not raised, isGameEnded stays false and the bike stays alive.
TEST(EmptyTank, EndsTheRunWithoutTheCrashEventAndHandsOverSevenAndAHalfSecondsLater) {
    RideScene s;
    s.buildAndStart();
    int raises = 0;
    playerBIKEControl::gameEnded.subscribe(&raises, [&] { ++raises; });
    playerBIKEControl::bikeFuel = 3.0f;  // 2 at 2 s, 1 at 3 s, empty at 4 s

    s.run(1.0);
    EXPECT_TRUE(s.director->lowFuelNotification) << "3 is below 10";
    EXPECT_TRUE(s.imglowFuel->activeSelf());
    EXPECT_TRUE(s.lowFuelBeep->isPlaying());

    // The drop to 0.2 marks the moment the run ends, so the wait watches for it.
    ASSERT_TRUE(s.runUntil([&] { return s.host.timeScale() == 0.2f; }, 5.0));
    EXPECT_DOUBLE_EQ(s.host.clock().sceneTime, 4.0);
    EXPECT_FLOAT_EQ(playerBIKEControl::bikeFuel, 0.0f);
    const double endedAt = s.host.clock().unscaledTime;
    EXPECT_FALSE(s.gameplayBtn->activeSelf()) << "the drive controls are hidden";
    EXPECT_FALSE(s.director->enabled());
    EXPECT_FALSE(GamePlayController::isGameEnded);
    EXPECT_EQ(raises, 0) << "no crash event for an empty tank";
    EXPECT_TRUE(s.director->isScheduled("gameEndMenuActive"));
    EXPECT_FALSE(s.director->isScheduled("GenerateTraffic"));

    // The bike keeps riding, slowly, until the end screen stops time.
    EXPECT_EQ(s.bike()->currentState, playerstates::playerLive);
    const float z = s.bikeObject()->transform().position().z;
    s.run(1.0);
    // At 22 units a second and time scale 0.2 the bike covers about 4.4 units in one real second.
    EXPECT_NEAR(s.bikeObject()->transform().position().z - z, 22.0f * 0.2f, 0.5f);

    ASSERT_TRUE(s.runUntil([&] { return s.net->shownAd() != nullptr; }, 10.0));
    EXPECT_NEAR(s.host.clock().unscaledTime - endedAt, 7.5, 1.5 * RideScene::kFrame)
        << "1.5 scaled seconds at 0.2, and the banner's hold is long over";
    EXPECT_FALSE(s.gameEndMenu->activeSelf());
    EXPECT_TRUE(s.lowFuelBeep->isPlaying());
    EXPECT_FALSE(s.oneShots[0]->isPlaying());
    EXPECT_TRUE(s.net->closeShownAd());

    EXPECT_FLOAT_EQ(s.host.timeScale(), 0.0f);
    EXPECT_TRUE(s.gameEndMenu->activeSelf());
    EXPECT_FALSE(s.lowFuelBeep->isPlaying()) << "the after-ad action stops the beep";
    // No crash cue was played in this run, so the first source is free, whereas after a crash the
    // sound moves to the second.
    EXPECT_TRUE(s.oneShots[0]->isPlaying()) << "game over on the first source";
    playerBIKEControl::gameEnded.unsubscribe(&raises);
}

TEST(HandOff, WithoutABannerControllerNothingFollows) {
    RideScene s;
    s.buildAndStart();
    s.director->bannerConroller = nullptr;
    s.bike()->BikeCrashScnarionDynamite();
    // Ten real seconds at half time are 5 scaled seconds, well past the 1.5 after which the
    // hand-off is due.
    s.run(10.0);
    EXPECT_FALSE(s.director->isScheduled("gameEndMenuActive")) << "the hand-off ran";
    EXPECT_EQ(s.net->shownAd(), nullptr);
    EXPECT_FALSE(s.gameEndMenu->activeSelf());
    // Still the crash's slow motion: the end screen, which would set 0, never came.
    EXPECT_FLOAT_EQ(s.host.timeScale(), 0.5f);
}
