/*
 * Checks which frames a tween counts, and on which clock. The tests drive the host frame by frame
 * and read positions, collected values or clock times to pin down delays, pauses, loops and
 * durations that are zero or invalid. Setting the host's time scale to 0 separates tweens on real
 * time from those on scaled time. Most tests start their tweens between frames; a small component
 * starts one from inside a frame, where the counting begins a frame later.
 */
#include "TweenFixture.h"

#include <cmath>

using namespace eng;
using namespace eng::test;

namespace {

using TweenTime = TweenTest;

// Starts a half-second move from its first update.
class Launcher : public Component {
  public:
    void update() override {
        // update runs again on later frames, so this flag keeps it to one tween.
        if (launched) return;
        launched = true;
        // Reaches the tweener through Tweener::current(), as a component has no link to the
        // fixture. The completion captures this, so the component must live until the tween ends.
        Tweener::current()->moveTo(gameObject(), {1, 0, 0}, {.duration = 0.5, .completed = [this] {
                                                                 doneAt = host().clock().time;
                                                             }});
        madeAt = host().clock().time;
    }
    bool launched = false;
    // Both times stay at -1 until the event happens, so a missing launch or completion fails the
    // comparison.
    double madeAt = -1;
    double doneAt = -1;
};

TEST_F(TweenTime, ATweenMadeDuringAFrameCountsFromTheNextFrame) {
    auto& l = object().addComponent<Launcher>();
    frames(40);
    EXPECT_NEAR(l.madeAt, 1.0 / 60.0, 1e-9);
    // Made on frame 1, it ends on frame 31, which is well within the 40 that were run.
    EXPECT_NEAR(l.doneAt, l.madeAt + 0.5, 1e-9) << "the frame it was made in does not count";
}

TEST_F(TweenTime, NothingMovesBeforeTheDelayAndTheStartIsReadWhenItEnds) {
    auto& o = object();
    int updates = 0;
    tweener.moveTo(o, {10, 0, 0},
                   {.duration = 1.0, .delay = 0.5, .ease = Ease::Linear, .updated = [&](float) {
                        ++updates;
                    }});
    frames(15);
    EXPECT_EQ(o.transform().position(), glm::vec3(0.0f));
    o.transform().setPosition({0, 4, 0});  // moved by someone else during the delay
    // 29 frames in all, one short of the half-second delay.
    frames(14);
    EXPECT_EQ(o.transform().position(), glm::vec3(0, 4, 0));
    EXPECT_EQ(updates, 0);
    frames(31);  // 0.5 s into the move
    // The start was read as (0, 4, 0) when the delay ended, so halfway to (10, 0, 0) is (5, 2, 0).
    // A start read at creation would give y = 0.
    EXPECT_TRUE(near(o.transform().position(), {5, 2, 0}));
    frames(30);
    EXPECT_EQ(o.transform().position(), glm::vec3(10, 0, 0));
}

TEST_F(TweenTime, AtTimeScaleZeroRealTimeTweensRunAndScaledOnesStandStill) {
    auto& real = object("Real");
    auto& scaled = object("Scaled");
    int realDone = 0;
    host.setTimeScale(0);
    tweener.moveTo(real, {1, 0, 0},
                   {.duration = 0.5, .useRealTime = true, .completed = [&] { ++realDone; }});
    const TweenId s = tweener.moveTo(scaled, {1, 0, 0}, {.duration = 0.5});
    frames(30);
    EXPECT_EQ(real.transform().position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(realDone, 1);
    EXPECT_EQ(scaled.transform().position(), glm::vec3(0.0f));
    // Held at its start, not ended: a clock that stands still delays the tween without cancelling
    // it.
    EXPECT_TRUE(tweener.isRunning(s));
    // A shake made while the clock stands still does not jump either.
    auto& still = object("Still");
    tweener.shakePosition(still, {1, 1, 1}, {.duration = 0.5});
    frames(5);
    EXPECT_EQ(still.transform().position(), glm::vec3(0.0f));
    host.setTimeScale(1);
    // The scaled move has used none of its time so far, so it needs its full 30 frames from here.
    frames(30);
    EXPECT_EQ(scaled.transform().position(), glm::vec3(1, 0, 0));
}

TEST_F(TweenTime, TheRealTimeRulePicksTheClockUnlessTheTweenSays) {
    // Walks from the object up through its parents, so an object anywhere below a "Canvas", or the
    // canvas itself, runs on real time.
    tweener.setRealTimeRule([](const GameObject& o) {
        for (const GameObject* p = &o; p; p = p->parent()) {
            if (p->name() == "Canvas") return true;
        }
        return false;
    });
    auto& canvas = object("Canvas");
    auto& button = host.createObject("Button", &canvas);
    auto& pinned = host.createObject("Pinned", &canvas);
    auto& world = object("World");
    auto& forced = object("Forced");
    host.setTimeScale(0);
    tweener.moveTo(button, {1, 0, 0}, {.duration = 0.5});
    // An explicit false is not the same as leaving the option out: it overrides the rule, which
    // would have chosen real time here.
    tweener.moveTo(pinned, {1, 0, 0}, {.duration = 0.5, .useRealTime = false});
    tweener.moveTo(world, {1, 0, 0}, {.duration = 0.5});
    tweener.moveTo(forced, {1, 0, 0}, {.duration = 0.5, .useRealTime = true});
    frames(30);
    EXPECT_EQ(button.transform().position(), glm::vec3(1, 0, 0)) << "under a canvas: real time";
    EXPECT_EQ(pinned.transform().position(), glm::vec3(0.0f)) << "the tween's own choice wins";
    EXPECT_EQ(world.transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(forced.transform().position(), glm::vec3(1, 0, 0));
}

TEST_F(TweenTime, TweensPauseWhileTheirObjectIsInactive) {
    auto& o = object();
    tweener.moveTo(o, {6, 0, 0}, {.duration = 1.0, .ease = Ease::Linear});
    frames(30);
    o.setActive(false);
    frames(60);
    EXPECT_TRUE(near(o.transform().position(), {3, 0, 0}));
    o.setActive(true);
    // The 60 inactive frames do not count. 30 before and 29 now make 59 of the 60 needed, so the
    // tween is still there until the next frame.
    frames(29);
    EXPECT_EQ(tweener.count(), 1u);
    frames(1);
    EXPECT_EQ(o.transform().position(), glm::vec3(6, 0, 0));
    EXPECT_EQ(tweener.count(), 0u);
}

TEST_F(TweenTime, PingPongPlaysBackAndCompletesEachLeg) {
    auto& o = object();
    std::vector<float> v;
    int legs = 0;
    const TweenId id = tweener.valueTo(o, 0.0f, 1.0f,
                                       {.duration = 0.5,
                                        .ease = Ease::Linear,
                                        .loop = Loop::PingPong,
                                        .completed = [&] { ++legs; },
                                        .updated = [&](float x) { v.push_back(x); }});
    frames(30);
    EXPECT_EQ(v.back(), 1.0f);
    // Each leg is 30 frames and reports its own completion, yet the tween keeps running.
    EXPECT_EQ(legs, 1);
    frames(15);
    EXPECT_NEAR(v.back(), 0.5f, 1e-4f);
    // The value 0.5 is the same in both directions, so the previous sample is needed to tell which
    // way it is going.
    EXPECT_LT(v.back(), v[v.size() - 2]) << "on the way back";
    frames(15);
    EXPECT_EQ(v.back(), 0.0f);
    EXPECT_EQ(legs, 2);
    EXPECT_TRUE(tweener.isRunning(id));
    frames(15);
    EXPECT_NEAR(v.back(), 0.5f, 1e-4f);
    EXPECT_GT(v.back(), v[v.size() - 2]);
}

TEST_F(TweenTime, RestartJumpsBackToTheStart) {
    auto& o = object();
    const TweenId id = tweener.moveTo(
        o, {3, 0, 0}, {.duration = 0.5, .ease = Ease::Linear, .loop = Loop::Restart});
    frames(30);
    EXPECT_EQ(o.transform().position(), glm::vec3(3, 0, 0));
    frames(1);
    // The frame after the end is the first of the new round: 3 * 1 / 30 = 0.1. No frame is spent
    // resting at the start.
    EXPECT_TRUE(near(o.transform().position(), {0.1f, 0, 0}));
    frames(44);
    // 45 frames after the first round is one more full round and 15 frames, halfway to 3.
    EXPECT_TRUE(near(o.transform().position(), {1.5f, 0, 0}));
    tweener.stop(id);
    frames(10);
    EXPECT_TRUE(near(o.transform().position(), {1.5f, 0, 0})) << "a stop leaves it where it is";
}

TEST_F(TweenTime, BadDurationsAndDelaysCountAsZero) {
    auto& o = object();
    int done = 0;
    tweener.moveTo(o, {1, 0, 0}, {.duration = -2.0, .delay = -1.0, .completed = [&] { ++done; }});
    // NaN compares false with everything, so a plain test for a negative duration would let it
    // through.
    tweener.moveTo(o, {1, 0, 0}, {.duration = std::nan(""), .completed = [&] { ++done; }});
    // A round of zero length never uses up any time, so repeating it could go on forever within
    // one frame.
    tweener.valueTo(o, 0, 1, {.duration = 0, .loop = Loop::PingPong, .completed = [&] { ++done; }});
    frames(1);
    EXPECT_EQ(o.transform().position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(done, 3) << "a loop without a duration plays once";
    EXPECT_EQ(tweener.count(), 0u);
}

}  // namespace
