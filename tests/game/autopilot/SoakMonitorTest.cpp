// The soak watch's rule that every finished run reaches its end screen, on the tests' ride
// scene: the player may pause during the hand-over and stay paused (the game's clock, and the
// hand-over with it, waits for "Resume"), but a hand-over that is stuck while the game runs is
// still reported.

#include "game/autopilot/SoakMonitor.h"
#include "game/hud/EndScoreDisplayer.h"
#include "game/ride/RideScene.h"
#include "support/HostFixture.h"

using namespace game;
using namespace game::test;

namespace {

// The ride scene with the end screen's tally on its end menu, watched after every frame.
struct WatchedRun {
    RideScene s;
    SoakMonitor monitor{1, {}};
    eng::GameObject* resume = nullptr;

    WatchedRun() {
        s.build();
        // As the game's ride scene wires them: the pause goes through the banner hold and an
        // interstitial to its menu, and the end menu holds the tally.
        s.hud->bannerConroller = s.banner;
        s.gameEndMenu->addComponent<EndScoreDisplayer>();
        resume = &s.host.createObject("Resume");
        s.net->answer = eng::ScriptedAdNetwork::Answer::NoFill;  // no ads to wait for
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            s.frames(1);
            monitor.check(s.host, s.store, *s.services);
        }
    }
    void run(double seconds) { frames(static_cast<int>(seconds / RideScene::kFrame + 0.5)); }
    template <class F>
    bool runUntil(F done, double limit) {
        return eng::test::runUntil(done, limit, RideScene::kFrame, [this] { frames(1); });
    }
    // Empties the tank; true once the run is over and its hand-over is due.
    bool endRun() {
        playerBIKEControl::bikeFuel = 0.5f;
        return runUntil([&] { return !s.director->enabled(); }, 5.0);
    }
    // Pauses as the pause button does; true once the pause menu has stopped time.
    bool pause() {
        s.hud->pauseSequence();
        return paused();
    }
    bool paused() {
        return runUntil([&] { return s.host.timeScale() == 0.0f; }, 30.0);
    }
    // Lets the tank run dry, then presses pause while the run hands over to its end screen:
    // the pause stops time at once, so the hand-over is still due.
    bool pauseAsTheRunEnds() {
        return endRun() && pause() && s.director->isScheduled("gameEndMenuActive");
    }
    void pressResume() { s.hud->OnClickGG(*resume); }
};

}  // namespace

TEST(SoakMonitorHandOff, APauseHoldsTheDeadlineAndResumingReachesTheEndScreen) {
    WatchedRun r;
    ASSERT_TRUE(r.pauseAsTheRunEnds()) << "the pause did not stop time during the hand-over";

    // Paused longer than the deadline: the hand-over waits, and that is no fault.
    r.run(SoakMonitor::kHandOffLimit + 30.0);
    EXPECT_FALSE(r.s.gameEndMenu->activeSelf());
    EXPECT_EQ(r.monitor.endScreens, 0);
    EXPECT_EQ(r.monitor.violations, 0) << r.monitor.lastViolation;

    r.pressResume();
    EXPECT_TRUE(r.runUntil([&] { return r.monitor.endScreens == 1; }, 30.0));
    EXPECT_EQ(r.monitor.runsEnded, 1);
    EXPECT_EQ(r.monitor.violations, 0) << r.monitor.lastViolation;
}

// A hand-over that cannot reach the end screen (its director lost the banner controller that
// leads to it) is reported once the unpaused time since the run ended passes the deadline,
// with or without a pause on the way.
TEST(SoakMonitorHandOff, AStuckHandOffIsReportedAfterTheDeadlineOfUnpausedTime) {
    struct Case {
        double pausedSeconds;  // how long the player stays paused first (0: no pause)
    };
    for (const Case c : {Case{0}, Case{45}}) {
        SCOPED_TRACE(c.pausedSeconds);
        WatchedRun r;
        r.s.director->bannerConroller = nullptr;
        ASSERT_TRUE(r.endRun());
        if (c.pausedSeconds > 0) {
            ASSERT_TRUE(r.pause());
            r.run(c.pausedSeconds);
            EXPECT_EQ(r.monitor.violations, 0);
            r.pressResume();
        }
        r.run(SoakMonitor::kHandOffLimit - 5.0);
        EXPECT_EQ(r.monitor.violations, 0) << "not yet past the deadline";
        r.run(10.0);
        EXPECT_EQ(r.monitor.violations, 1);
        EXPECT_EQ(r.monitor.lastViolation, "a finished run never reached its end screen");
        EXPECT_EQ(r.monitor.endScreens, 0);
    }
}
