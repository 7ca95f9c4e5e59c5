/*
 * Checks who hears about a tween's progress and its end, and when. Reports travel by two routes:
 * methods found by name on a component, and lambdas held in the options. The tests step frames and
 * count calls to show that completion follows the final value, that a stop or a lost object ends a
 * tween silently, and that callbacks may throw, stop, destroy or start tweens while the tweener is
 * stepping. The lambdas write to the test's local variables by reference, so the counts are read
 * straight after the frames.
 */
#include "TweenFixture.h"

#include <stdexcept>

using namespace eng;
using namespace eng::test;

namespace {

using Callbacks = TweenTest;

// Linear over one second, so the progress after n frames is simply n / 60. Tests that need more
// options copy this first.
const TweenOptions kNamed{
    .duration = 1.0, .ease = Ease::Linear, .onComplete = "OnDone", .onUpdate = "OnValue"};

TEST_F(Callbacks, NamedMethodsOfTheFirstComponentThatBindsThemGetTheValue) {
    auto& owner = object();
    // Binds neither name, so the search has to go past it to reach the first Receiver.
    owner.addComponent<Plain>();
    auto& r = owner.addComponent<Receiver>();
    auto& second = owner.addComponent<Receiver>();
    tweener.valueTo(owner, 0.0f, 10.0f, kNamed);
    frames(60);
    ASSERT_EQ(r.values.size(), 60u);
    EXPECT_NEAR(r.values[29], 5.0f, 1e-4f);
    EXPECT_EQ(r.values.back(), 10.0f);
    EXPECT_EQ(r.done, 1);
    EXPECT_EQ(r.valueAtDone, 10.0f) << "completion comes after the final value";
    // The first match takes the calls; they are not sent to every component that binds the name.
    EXPECT_TRUE(second.values.empty());
    frames(10);
    EXPECT_EQ(r.done, 1);
    EXPECT_EQ(r.values.size(), 60u);
}

TEST_F(Callbacks, MotionTweensHandTheirEasedProgressToNamedMethods) {
    auto& o = object();
    auto& r = o.addComponent<Receiver>();
    tweener.moveTo(o, {4, 0, 0}, kNamed);
    frames(60);
    ASSERT_EQ(r.values.size(), 60u);
    // The value is the progress from 0 to 1, not a coordinate: after 15 frames it is 0.25, while x
    // has already reached 1.
    EXPECT_NEAR(r.values[14], 0.25f, 1e-4f);
    EXPECT_EQ(r.values.back(), 1.0f);
    EXPECT_EQ(r.done, 1);
}

TEST_F(Callbacks, AnExplicitTargetOnAnotherObjectReceivesThemAndItsLossEndsTheTween) {
    auto& owner = object("Owner");
    auto& ownRecv = owner.addComponent<Receiver>();
    auto& other = object("Other");
    auto& r = other.addComponent<Receiver>();
    TweenOptions o = kNamed;
    o.onUpdateTarget = &r;
    o.onCompleteTarget = &r;
    int lambdaCalls = 0;
    o.completed = [&] { ++lambdaCalls; };
    const TweenId id = tweener.valueTo(owner, 0.0f, 1.0f, o);
    frames(20);
    EXPECT_EQ(r.values.size(), 20u);
    // An explicit target replaces the search on the owner, so the owner's own Receiver hears
    // nothing.
    EXPECT_TRUE(ownRecv.values.empty());
    // Only the callback target goes; the owner being tweened lives on, and the tween still has to
    // end.
    host.destroy(other);
    frames(60);
    EXPECT_FALSE(tweener.isRunning(id));
    EXPECT_EQ(lambdaCalls, 0) << "the tween ended silently";
    EXPECT_EQ(host.errorCount(), 0u);
}

TEST_F(Callbacks, ADestroyedObjectsTweenEndsWithoutCallbacks) {
    auto& o = object();
    auto& r = o.addComponent<Receiver>();
    int updates = 0;
    int completions = 0;
    TweenOptions opts = kNamed;
    opts.updated = [&](float) { ++updates; };
    opts.completed = [&] { ++completions; };
    const TweenId move = tweener.moveTo(o, {5, 0, 0}, opts);
    const TweenId shake = tweener.shakePosition(o, {1, 1, 1}, {.duration = 1.0});
    frames(10);
    // Copied before the destroy because r belongs to o and must not be read once the object is
    // gone.
    const std::size_t seen = r.values.size();
    host.destroy(o);  // leaves at the end of the next frame; tweens stop at once
    frames(60);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(seen, 10u);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tweener.isRunning(move));
    EXPECT_FALSE(tweener.isRunning(shake));
    EXPECT_EQ(tweener.count(), 0u);
    EXPECT_EQ(host.errorCount(), 0u);
}

TEST_F(Callbacks, AnUpdateThatDestroysItsObjectGetsNoCompletion) {
    auto& o = object();
    int completions = 0;
    tweener.moveTo(o, {1, 0, 0},
                   {.duration = 0.1,
                    .completed = [&] { ++completions; },
                    .updated =
                        [&](float p) {
                            // The exact comparison works because the last progress value is
                            // exactly 1. The object is destroyed just before its completion would
                            // be due.
                            if (p == 1.0f) host.destroy(o);
                        }});
    frames(20);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(host.findAny("O"), nullptr);
}

TEST_F(Callbacks, AMissingMethodIsLoggedAndTheTweenStillRuns) {
    auto& o = object();
    o.addComponent<Plain>();
    int completions = 0;
    tweener.valueTo(
        o, 0, 1,
        {.duration = 0.5, .onComplete = "Nope", .onUpdate = "NoSuchThing", .completed = [&] {
             ++completions;
         }});
    frames(30);
    EXPECT_EQ(completions, 1);
    // The missing names do not add to the host's error count, unlike a callback that throws.
    EXPECT_EQ(host.errorCount(), 0u);
}

TEST_F(Callbacks, AThrowingCallbackIsReportedAndTheTweenGoesOn) {
    auto& o = object();
    int completions = 0;
    tweener.moveTo(o, {1, 0, 0},
                   {.duration = 0.1,
                    .completed = [&] { ++completions; },
                    .updated = [](float) { throw std::runtime_error("boom"); }});
    frames(10);
    // 0.1 seconds is six frames, so six throws; the other four frames add none.
    EXPECT_EQ(host.errorCount(), 6u) << "one report a frame";
    EXPECT_EQ(completions, 1);
    // The motion is applied even though the update callback threw on every frame.
    EXPECT_EQ(o.transform().position(), glm::vec3(1, 0, 0));
}

TEST_F(Callbacks, ACompletionCanChainTheNextTween) {
    auto& o = object();
    std::vector<double> doneAt;
    // Each leg starts the next from its completion, as iTween chains are written.
    std::function<void(int)> leg = [&](int n) {
        // Even legs go out to x = 2 and odd legs come back to 0. The completion copies n because
        // it runs long after this call has returned, while leg is held by reference and has to
        // outlive the chain.
        tweener.moveTo(o, n % 2 ? glm::vec3(0.0f) : glm::vec3(2, 0, 0),
                       {.duration = 0.5, .completed = [&, n] {
                            doneAt.push_back(host.clock().time);
                            // Legs 0 to 3 run, which makes four completions and finishes on an odd
                            // leg, back at the origin.
                            if (n < 3) leg(n + 1);
                        }});
    };
    leg(0);
    frames(150);
    ASSERT_EQ(doneAt.size(), 4u);
    // A tween made during a frame gets its first time the frame after.
    EXPECT_NEAR(doneAt[0], 0.5, 1e-6);
    // The second leg is made at 0.5 and counts its 30 frames from there, so a chain loses no time
    // between legs.
    EXPECT_NEAR(doneAt[1], 1.0, 1e-6);
    EXPECT_NEAR(doneAt[3], 2.0, 1e-6);
    EXPECT_EQ(o.transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(tweener.count(), 0u);
}

TEST_F(Callbacks, HundredsOfCompletionsCanEachStartATweenInTheSameFrame) {
    std::vector<GameObject*> objs;
    int second = 0;
    for (int i = 0; i < 400; ++i) {
        auto& o = object("O" + std::to_string(i));
        objs.push_back(&o);
        // Every first move ends on the same frame, so 400 tweens are added from completions while
        // the tweener is still stepping.
        tweener.moveTo(
            o, {1, 0, 0},
            {.duration = 0.25, .completed = [&, p = &o] {
                 // The pointer is copied into p so that it stays good after the loop variable is
                 // gone.
                 tweener.moveTo(*p, {0, 0, 0}, {.duration = 0.25, .completed = [&] { ++second; }});
             }});
    }
    frames(15);
    // Each of the 400 finished moves has been replaced by its successor.
    EXPECT_EQ(tweener.count(), 400u);
    frames(15);
    EXPECT_EQ(second, 400);
    for (auto* o : objs)
        EXPECT_EQ(o->transform().position(), glm::vec3(0.0f));
}

TEST_F(Callbacks, StopsEndTweensSilently) {
    auto& a = object("A");
    auto& b = object("B");
    int calls = 0;
    const TweenOptions counted{.duration = 1.0, .completed = [&] { ++calls; }};
    const TweenId a1 = tweener.moveTo(a, {1, 0, 0}, counted);
    const TweenId a2 = tweener.valueTo(a, 0, 1, counted);
    const TweenId b1 = tweener.moveTo(b, {1, 0, 0}, counted);
    // A tween may stop itself from its own update: then it does not complete either.
    TweenId self = 0;
    // The lambda takes self by reference because the id is known only once valueTo has returned,
    // which is before the first update runs.
    self = tweener.valueTo(b, 0, 1,
                           {.duration = 0.1,
                            .completed = [&] { ++calls; },
                            .updated =
                                [&](float p) {
                                    if (p == 1.0f) tweener.stop(self);
                                }});
    frames(10);
    // Both of a's tweens and b's move are left; the fourth stopped itself on its sixth frame.
    EXPECT_EQ(tweener.count(), 3u);
    tweener.stopAll(a);
    EXPECT_FALSE(tweener.isRunning(a1));
    EXPECT_FALSE(tweener.isRunning(a2));
    EXPECT_TRUE(tweener.isRunning(b1));
    EXPECT_EQ(tweener.count(), 1u);
    // A stop leaves the object where the tween had brought it, neither at the target nor back at
    // the start.
    const glm::vec3 at = a.transform().position();
    frames(60);
    EXPECT_EQ(a.transform().position(), at);
    EXPECT_EQ(calls, 1) << "only b's move completed";
    tweener.stop(b1);   // finished: ignored
    tweener.stop(999);  // unknown: ignored
    tweener.moveTo(b, {2, 0, 0}, counted);
    tweener.stopAll();
    frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tweener.count(), 0u);
}

TEST_F(Callbacks, TweensOnAnObjectBeingDestroyedAreRefused) {
    auto& o = object();
    host.destroy(o);
    // The object still exists here but is marked for destruction. An id of 0 means that no tween
    // was made.
    EXPECT_EQ(tweener.moveTo(o, {1, 0, 0}, {}), 0u);
    EXPECT_EQ(tweener.count(), 0u);
}

TEST_F(Callbacks, TheLatestTweenerIsCurrent) {
    EXPECT_EQ(Tweener::current(), &tweener);
    {
        FrameHost other;
        Tweener inner(other);
        // The inner tweener is destroyed at the end of the block, before its host, and the earlier
        // one becomes current again.
        EXPECT_EQ(Tweener::current(), &inner);
    }
    EXPECT_EQ(Tweener::current(), &tweener);
}

}  // namespace
