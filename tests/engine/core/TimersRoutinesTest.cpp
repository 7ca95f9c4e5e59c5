/*
 * Runs a host one frame at a time and checks what timers, routines, events, the clock, seeded
 * random numbers and bound names have done after a known number of frames. A small component
 * records its timer calls, and the tests either schedule its methods by name or attach coroutines
 * to it. Timer and routine tests use frames of 1/60 s, so a wait of 0.5 s is 30 frames, and checks
 * just before and just after that count pin down the moment.
 */
#include "CoreTestSupport.h"

#include "engine/core/Event.h"

#include <limits>
#include <set>

using namespace eng;
using namespace eng::test;
using ::testing::ElementsAre;

namespace {

// Counts its timer calls and runs routines handed to it.
class Ticker : public Component {
  public:
    // The strings bound here are the ones passed to schedule and sendMessage, so a mismatch shows
    // up at run time, not when compiling. tocks is not bound and can only be read as a member.
    static void bind(Binder<Ticker>& b) {
        b.method("Tick", &Ticker::Tick);
        b.method("Tock", &Ticker::Tock);
        b.value("ticks", &Ticker::ticks);
    }
    void Tick() {
        times.push_back(host().clock().time);
        ++ticks;
    }
    void Tock() { ++tocks; }
    int ticks = 0;
    int tocks = 0;
    std::vector<double> times;
};

using Timers = HostTest;
using Routines = HostTest;

}  // namespace

TEST_F(Timers, FireAtTheirTimesAndRepeatWithoutDrift) {
    auto& t = host.createObject("T").addComponent<Ticker>();
    t.schedule("Tick", 1.0, 0.5);
    frames(59);
    EXPECT_EQ(t.ticks, 0);
    frames(1);
    EXPECT_EQ(t.ticks, 1);
    // Frame 210 in all: shots at 1.0, 1.5, 2.0, 2.5, 3.0 and 3.5 s make six.
    frames(150);  // up to 3.5 s
    EXPECT_EQ(t.ticks, 6);
    for (std::size_t i = 1; i < t.times.size(); ++i) {
        // The tolerance is one frame whatever i is, so lateness that added up from one repeat to
        // the next would outgrow it.
        EXPECT_NEAR(t.times[i], 1.0 + 0.5 * static_cast<double>(i), 1.0 / 60.0 + 1e-9);
    }
}

TEST_F(Timers, KeepFiringWhileDisabledAndStopWithTheObject) {
    auto& o = host.createObject("T");
    auto& t = o.addComponent<Ticker>();
    t.schedule("Tick", 0.1, 0.1);
    t.setEnabled(false);
    // 60 frames are 1.0 s, which holds ten periods of 0.1 s.
    frames(60);
    EXPECT_EQ(t.ticks, 10);
    o.setActive(false);
    frames(6);
    EXPECT_EQ(t.ticks, 11) << "an inactive object's timers still run";
    host.destroy(o);
    frames(60);
    // The component is gone with its object; nothing fired after the destroy.
    EXPECT_EQ(host.findAny("T"), nullptr);
}

TEST_F(Timers, CancelOneNameOrAll) {
    auto& t = host.createObject("T").addComponent<Ticker>();
    t.schedule("Tick", 0.1, 0.1);
    t.schedule("Tock", 0.1, 0.1);
    t.schedule("Tick", 0.5);  // a second timer of the same name
    EXPECT_TRUE(t.isScheduled("Tick"));
    // At 0.2 s the single shot due at 0.5 s is still pending, so the cancel has to remove two Tick
    // timers, not just the first it finds.
    frames(12);
    t.cancelScheduled("Tick");
    EXPECT_FALSE(t.isScheduled("Tick"));
    EXPECT_TRUE(t.isScheduled("Tock"));
    int ticks = t.ticks;
    // Runs on to 0.7 s, past the time of the cancelled single shot, so a leftover would show. Tock
    // has then fired seven times.
    frames(30);
    EXPECT_EQ(t.ticks, ticks);
    EXPECT_EQ(t.tocks, 7);
    t.cancelScheduled();
    frames(30);
    EXPECT_EQ(t.tocks, 7);
}

TEST_F(Timers, StopAtTimeScaleZero) {
    auto& t = host.createObject("T").addComponent<Ticker>();
    t.schedule("Tick", 0.5);
    host.setTimeScale(0);
    frames(120);
    EXPECT_EQ(t.ticks, 0);
    host.setTimeScale(1);
    // 0.5 s is 30 frames, with one to spare for rounding. The 120 stopped frames do not count
    // towards the delay.
    frames(31);
    EXPECT_EQ(t.ticks, 1);
}

TEST_F(Routines, WaitsResumeInOrderAndStopWhenTheObjectIsDeactivated) {
    auto& o = host.createObject("R");
    auto& t = o.addComponent<Ticker>();
    std::vector<std::string> steps;
    // A coroutine lambda reaches its captures through the closure object, so body stays a named
    // local while the frames run instead of being called as a temporary.
    auto body = [&]() -> Routine {
        steps.push_back("begin");
        co_await nextFrame();
        steps.push_back("frame");
        co_await seconds(0.5);
        steps.push_back("half");
        co_await until([&] { return t.ticks > 0; });
        steps.push_back("ticked");
        co_await seconds(10);
        steps.push_back("never");
    };
    host.runFrame(1.0 / 60);
    t.startRoutine(body());
    EXPECT_THAT(steps, ElementsAre("begin")) << "runs at once up to its first wait";
    frames(1);
    EXPECT_THAT(steps, ElementsAre("begin", "frame"));
    // The half second counts from the frame that pushed "frame": 29 more frames give 0.483 s and
    // the 30th completes it.
    frames(29);
    EXPECT_EQ(steps.size(), 2u);
    frames(1);
    EXPECT_THAT(steps, ElementsAre("begin", "frame", "half"));
    t.ticks = 1;
    frames(1);
    EXPECT_EQ(steps.back(), "ticked");
    t.setEnabled(false);
    frames(1);
    // There is no frame between off and on, yet the routine must still stop, and activating again
    // must not revive it.
    o.setActive(false);
    o.setActive(true);
    // 700 frames are about 11.7 s, longer than the 10 s wait, so a routine that was only paused
    // would have reached "never".
    frames(700);
    EXPECT_EQ(steps.back(), "ticked") << "deactivation stopped the routine for good";
}

TEST_F(Routines, APredicateOwningStateSurvivesTheWait) {
    auto& t = host.createObject("R").addComponent<Ticker>();
    int seen = 0;
    auto body = [&]() -> Routine {
        auto shared = std::make_shared<int>(3);
        auto ready = [shared, &t] { return t.ticks >= *shared; };
        co_await until(ready);
        seen = *shared;
    };
    t.startRoutine(body());
    // Set after the start, when ticks was 0, so the routine really suspends and the predicate is
    // called again from a later frame.
    t.ticks = 3;
    frames(2);
    EXPECT_EQ(seen, 3);
}

TEST_F(Routines, KeepRunningWhenOnlyTheComponentIsDisabled) {
    auto& t = host.createObject("R").addComponent<Ticker>();
    int n = 0;
    auto body = [&]() -> Routine {
        for (;;) {
            ++n;
            co_await nextFrame();
        }
    };
    // The start itself runs the first pass, so n is 1 before any frame; five frames bring it to 6.
    t.startRoutine(body());
    t.setEnabled(false);
    frames(5);
    EXPECT_EQ(n, 6);
}

TEST_F(Routines, RealSecondsRunWhileTimeIsStoppedAndChildrenAreAwaited) {
    auto& t = host.createObject("R").addComponent<Ticker>();
    std::vector<std::string> steps;
    auto child = [&]() -> Routine {
        co_await realSeconds(1.0);
        steps.push_back("child");
    };
    auto parent = [&]() -> Routine {
        // The parent stays suspended until the child returns, which puts "child" before "parent".
        co_await child();
        steps.push_back("parent");
        co_await endOfFrame();
        steps.push_back("end");
    };
    host.setTimeScale(0);
    t.startRoutine(parent());
    frames(59);
    EXPECT_TRUE(steps.empty());
    // 61 frames in all: 60 make up the real second and one is spare.
    frames(2);
    EXPECT_THAT(steps, ElementsAre("child", "parent", "end"));
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutine) {
    auto& t = host.createObject("R").addComponent<Ticker>();
    bool after = false;
    auto bad = [&]() -> Routine {
        co_await nextFrame();
        throw std::runtime_error("bad step");
    };
    auto good = [&]() -> Routine {
        co_await seconds(0.1);
        after = true;
    };
    std::exception_ptr seen;
    host.startRoutine(t, bad(), [&](std::exception_ptr e) { seen = e; });
    t.startRoutine(good());
    // bad throws while good is still waiting for its 0.1 s, about six frames, so after becomes
    // true only if the failure left the other routine running. The handler gets the exception and
    // the host counts it too.
    frames(10);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(after);
    EXPECT_EQ(host.errorCount(), 1u);
}

TEST(Events, HandlersRemovedDuringARaiseAreNotCalled) {
    Event<> e;
    std::vector<int> calls;
    // Only the addresses matter, as keys naming each subscriber; the values are never read.
    int a, b, c;
    e.subscribe(&a, [&] {
        calls.push_back(1);
        e.unsubscribe(&a);  // removes itself
        e.unsubscribe(&b);  // and the next one
    });
    e.subscribe(&b, [&] { calls.push_back(2); });
    e.subscribe(&c, [&] {
        calls.push_back(3);
        e.subscribe(&a, [&] { calls.push_back(4); });  // added during the raise: not called now
    });
    e.raise();
    EXPECT_THAT(calls, ElementsAre(1, 3));
    calls.clear();
    // Now c runs, then the handler it added last time. c adds another under the same key, which
    // again has to wait for the next raise.
    e.raise();
    EXPECT_THAT(calls, ElementsAre(3, 4));
    Event<> none;
    none.raise();  // nothing happens
}

TEST(Clock, PhysicsStepsFollowScaledTime) {
    struct Case {
        float scale;
        int frames;
        int steps;
    };
    // 60 frames of 1/60 s: one second of real time.
    for (Case c :
         {Case{1.0f, 60, 50}, Case{0.5f, 60, 25}, Case{0.0f, 60, 0}, Case{2.0f, 60, 100}}) {
        FrameHost host;
        host.setTimeScale(c.scale);
        int steps = 0;
        for (int i = 0; i < c.frames; ++i) {
            host.runFrame(1.0 / 60.0);
            // The count covers one frame only, so it is summed. At scale 1 a frame adds 0.0167 s,
            // less than a 0.02 s step, so some frames run none: 50 steps in 60 frames.
            steps += host.clock().fixedStepsThisFrame;
        }
        EXPECT_EQ(steps, c.steps) << "time scale " << c.scale;
        EXPECT_NEAR(host.clock().time, c.scale * 1.0, 1e-9);
        EXPECT_NEAR(host.clock().unscaledTime, 1.0, 1e-9);
    }
    FrameHost host;
    host.runFrame(2.0);  // a stall counts as a third of a second
    EXPECT_NEAR(host.clock().time, 1.0 / 3.0, 1e-12);
}

TEST(Clock, TheTimeScaleStaysFiniteAndWithinItsMaximum) {
    struct Case {
        float set;
        float kept;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // NaN needs its own case because it compares false with both limits and would pass through a
    // plain clamp.
    for (Case c : {Case{inf, 100.0f}, Case{1e30f, 100.0f}, Case{100.0f, 100.0f},
                   Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}, Case{-inf, 0.0f},
                   Case{-1.0f, 0.0f}, Case{0.0f, 0.0f}, Case{0.5f, 0.5f}, Case{2.0f, 2.0f}}) {
        FrameHost host;
        host.setTimeScale(c.set);
        EXPECT_EQ(host.timeScale(), c.kept) << "set to " << c.set;
    }
}

// However far behind a frame is, it runs a bounded number of physics steps and drops the rest
// of its scaled time, so the frame after it owes no more than usual.
TEST(Clock, AFrameRunsAtMostItsCapOfPhysicsStepsAndDropsTheExcess) {
    FrameHost host;
    host.setTimeScale(100.0f);
    host.runFrame(1.0);  // a stall at the largest scale: 33 s of scaled time owed
    // 33.3 s owed would be 1666 steps of 0.02 s; 100 are run, which is 2 s.
    EXPECT_EQ(host.clock().fixedStepsThisFrame, 100);
    EXPECT_NEAR(host.clock().time, 100 * 0.02, 1e-9) << "the excess is dropped";
    EXPECT_NEAR(host.clock().scaledDelta, 100 * 0.02, 1e-9);
    EXPECT_NEAR(host.clock().fixedTime, host.clock().time, 1e-9);
    EXPECT_NEAR(host.clock().unscaledTime, 1.0 / 3.0, 1e-12) << "real time is not dropped";
    host.setTimeScale(1.0f);
    host.runFrame(1.0 / 60.0);
    EXPECT_LE(host.clock().fixedStepsThisFrame, 1) << "nothing was carried over";
    // A stall at the normal scale stays far inside the cap: 1/3 s is 16 steps and a bit.
    FrameHost normal;
    normal.runFrame(1.0);
    EXPECT_EQ(normal.clock().fixedStepsThisFrame, 16);
    // time keeps the whole third of a second although 16 steps cover only 0.32 s; a remainder
    // shorter than a step is not dropped.
    EXPECT_NEAR(normal.clock().time, 1.0 / 3.0, 1e-12);
}

TEST(Clock, RandomRangesAreInclusiveAndSeeded) {
    Random a(42), b(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = a.range(-4, 3);
        EXPECT_EQ(v, b.range(-4, 3));
        EXPECT_GE(v, -4);
        EXPECT_LE(v, 3);
        seen.insert(v);
    }
    // Eight values lie from -4 to 3, so both ends must have been drawn.
    EXPECT_EQ(seen.size(), 8u);
}

TEST(Names, MessagesAndValuesReachBoundNames) {
    FrameHost host;
    auto& o = host.createObject("N");
    auto& t = o.addComponent<Ticker>();
    EXPECT_EQ(o.sendMessage("Tick"), 1);
    EXPECT_EQ(o.sendMessage("NoSuchMethod"), 0);
    auto* info = ClassInfo::find("Ticker");
    ASSERT_NE(info, nullptr);
    const auto* v = info->value("ticks");
    ASSERT_NE(v, nullptr);
    // The one delivered "Tick" message raised ticks to 1, and values are read and written as text.
    EXPECT_EQ(v->get(&t), "1");
    EXPECT_TRUE(v->set(&t, "5"));
    EXPECT_EQ(t.ticks, 5);
}
