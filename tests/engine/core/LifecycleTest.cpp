/*
 * Drives a FrameHost frame by frame and compares the order of component hooks, object look-ups and
 * world positions with what the engine promises. Recorder components append "object:hook" to one
 * log shared by the whole process, which the fixture empties before each test. Calling takeLog
 * returns the entries and clears them, so each expectation covers just what happened since the
 * previous call, and some tests call it merely to discard the set-up hooks. Destruction is
 * completed by running a frame, so tests step the host before expecting an object to be gone.
 */
#include "CoreTestSupport.h"

#include <functional>

using namespace eng;
using namespace eng::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Lifecycle = HostTest;

TEST_F(Lifecycle, HooksRunInCreationOrderAcrossASceneBuild) {
    host.beginBuild();
    auto& a = host.createObject("A");
    a.addComponent<Recorder>();
    auto& b = host.createObject("B", &a);
    b.addComponent<Recorder>();
    auto& c = host.createObject("C");
    // C is switched off before it gets its component, so not even awake appears for it below.
    c.setActive(false);
    c.addComponent<Recorder>();
    EXPECT_THAT(takeLog(), IsEmpty()) << "hooks wait for the build to close";
    host.endBuild();
    EXPECT_THAT(takeLog(), ElementsAre("A:awake", "A:enable", "B:awake", "B:enable"));

    frames(1);
    // Hooks run in passes over the objects: both starts come before the first update, and both
    // updates before the first late update. The second frame shows that start is not repeated.
    EXPECT_THAT(takeLog(),
                ElementsAre("A:start", "B:start", "A:update", "B:update", "A:late", "B:late"));
    frames(1);
    EXPECT_THAT(takeLog(), ElementsAre("A:update", "B:update", "A:late", "B:late"));
}

TEST_F(Lifecycle, ObjectInstancedDuringAFrameStartsOnTheNext) {
    auto& a = host.createObject("A");
    auto& rec = a.addComponent<Recorder>();
    frames(1);
    takeLog();
    Template spawn = [](FrameHost& h) -> GameObject& {
        auto& d = h.createObject("D");
        d.addComponent<Recorder>();
        return d;
    };
    bool spawned = false;
    // The hook runs in each frame, so without the flag another D would appear every time. It
    // captures locals by reference, which is fine while the frames run inside this test.
    rec.onUpdate = [&](Recorder& r) {
        if (spawned) return;
        spawned = true;
        r.host().instantiate(spawn, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    };
    frames(1);
    // D's awake and enable run within the frame, between A's update and late update, but D gets no
    // late update because it has not started yet.
    EXPECT_THAT(takeLog(), ElementsAre("A:update", "D:awake", "D:enable", "A:late"));
    frames(1);
    EXPECT_THAT(takeLog(), ElementsAre("D:start", "A:update", "D:update", "A:late", "D:late"));
    auto* d = host.find("D");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->transform().position(), glm::vec3(1, 2, 3));
}

TEST_F(Lifecycle, ChildActivatedUnderInactiveParentWaitsForTheParent) {
    auto& parent = host.createObject("P");
    parent.setActive(false);
    auto& child = host.createObject("K", &parent);
    child.setActive(false);
    child.addComponent<Recorder>();
    child.setActive(true);
    // The child's own switch is on, yet it counts as active only once its parent is too.
    EXPECT_FALSE(child.activeInHierarchy());
    frames(1);
    EXPECT_THAT(takeLog(), IsEmpty());

    parent.setActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    // No frame has run since the parent was switched on: these hooks come from setActive itself.
    EXPECT_THAT(takeLog(), ElementsAre("K:awake", "K:enable"));
    // Switching off before a frame has run leaves start still owed, which is why it follows the
    // second enable below, while awake is not repeated.
    parent.setActive(false);
    EXPECT_THAT(takeLog(), ElementsAre("K:disable"));
    parent.setActive(true);
    frames(1);
    EXPECT_THAT(takeLog(), ElementsAre("K:enable", "K:start", "K:update", "K:late"))
        << "created runs once only";
}

TEST_F(Lifecycle, DisabledComponentIsAwakeButNeverStarted) {
    // Hooks wait while the build is open, so the component is already disabled when they run and
    // enable is skipped.
    host.beginBuild();
    auto& o = host.createObject("O");
    auto& r = o.addComponent<Recorder>();
    r.setEnabled(false);
    host.endBuild();
    frames(2);
    EXPECT_THAT(takeLog(), ElementsAre("O:awake"));
    r.setEnabled(true);
    frames(1);
    EXPECT_THAT(takeLog(), ElementsAre("O:enable", "O:start", "O:update", "O:late"));
}

TEST_F(Lifecycle, DestroyLeavesAtTheEndOfTheFrameAndRefsGoNull) {
    auto& o = host.createObject("Gone");
    auto& child = host.createObject("GoneChild", &o);
    auto& r = o.addComponent<Recorder>();
    child.addComponent<Recorder>();
    // The reference is to the child although the parent is destroyed, so it also shows that
    // destruction reaches down the hierarchy.
    Ref<GameObject> ref(&child);
    Ref<Recorder> compRef(&r);
    frames(1);
    takeLog();
    host.destroy(o);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_TRUE(child.isDestroyed());
    frames(1);
    // Both objects are disabled before either gets its destroy hook, parent first each time.
    EXPECT_THAT(takeLog(), ElementsAre("Gone:disable", "GoneChild:disable", "Gone:destroy",
                                       "GoneChild:destroy"))
        << "destroyed objects get no more per-frame hooks";
    EXPECT_FALSE(ref);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(host.findAny("Gone"), nullptr);
}

TEST_F(Lifecycle, DelayedDestroyUsesScaledTime) {
    auto& o = host.createObject("Later");
    host.destroy(o, 0.5);
    // At half speed each frame of 1/60 s counts as 1/120 s, so the 0.5 s delay takes 60 frames.
    // Checking after 59 and 61 avoids the exact boundary, where rounding could decide.
    host.setTimeScale(0.5f);
    frames(59);  // 0.49 scaled seconds
    EXPECT_NE(host.findAny("Later"), nullptr);
    frames(2);
    EXPECT_EQ(host.findAny("Later"), nullptr);
}

TEST_F(Lifecycle, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    auto& a = host.createObject("Thrower");
    // Recorder logs the update before calling this, so the throwing update still appears. The
    // Thrower also keeps its late update in the same frame, and the exception adds one to the
    // error count.
    a.addComponent<Recorder>().onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    auto& b = host.createObject("After");
    b.addComponent<Recorder>();
    frames(1);
    EXPECT_THAT(takeLog(),
                ElementsAre("Thrower:awake", "Thrower:enable", "After:awake", "After:enable",
                            "Thrower:start", "After:start", "Thrower:update", "After:update",
                            "Thrower:late", "After:late"));
    EXPECT_EQ(host.errorCount(), 1u);
}

TEST_F(Lifecycle, FindByNameTagTypeAndKeepAcrossLoads) {
    auto& a = host.createObject("Car");
    a.setTag("trafficCar");
    auto& hidden = host.createObject("Hidden");
    hidden.setActive(false);
    auto& keeper = host.createObject("Keeper");
    keeper.addComponent<Recorder>();
    host.keepAcrossLoads(keeper);
    auto& wheel = host.createObject("Wheel", &a);

    EXPECT_EQ(host.find("Car"), &a);
    EXPECT_EQ(host.find("Car/Wheel"), &wheel);
    EXPECT_EQ(host.find("Hidden"), nullptr) << "find sees active objects only";
    EXPECT_EQ(host.findAny("Hidden"), &hidden);
    EXPECT_EQ(host.findWithTag("trafficCar"), &a);
    EXPECT_EQ(host.findObjectOfType<Recorder>(), keeper.getComponent<Recorder>());

    // Objects are gone as soon as this returns, with no frame in between. Wheel goes along with
    // its parent Car, and the count of one shows that Hidden was removed as well.
    host.unloadScene();
    EXPECT_EQ(host.findAny("Car"), nullptr);
    EXPECT_EQ(host.findAny("Wheel"), nullptr);
    EXPECT_EQ(host.find("Keeper"), &keeper);
    EXPECT_EQ(host.liveObjectCount(), 1u);
}

// A searcher that keeps its answers while lookupVersion stays must never miss a change a search
// would see: each of these changes what find, findWithTag or findObjectOfType answers.
TEST_F(Lifecycle, EveryChangeASearchSeesMovesTheLookupVersion) {
    struct Case {
        const char* what;
        std::function<void(FrameHost&)> change;
    };
    // Looks the object up in the host it is given, because each case gets a host of its own. The
    // cases hold this lambda by reference, so it must outlive them.
    auto first = [](FrameHost& h) { return h.findAny("First"); };
    const std::vector<Case> cases = {
        {"a root object made", [](FrameHost& h) { h.createObject("Made"); }},
        {"a child made", [&](FrameHost& h) { h.createObject("Child", first(h)); }},
        {"an object renamed", [&](FrameHost& h) { first(h)->setName("Renamed"); }},
        {"an object retagged", [&](FrameHost& h) { first(h)->setTag("coin"); }},
        {"an object switched off", [&](FrameHost& h) { first(h)->setActive(false); }},
        {"an inactive object switched on", [](FrameHost& h) { h.findAny("Off")->setActive(true); }},
        {"a component added", [&](FrameHost& h) { first(h)->addComponent<Recorder>(); }},
        {"a component switched off",
         [](FrameHost& h) { h.findAny("Holder")->getComponent<Recorder>()->setEnabled(false); }},
        {"an object marked for destruction", [&](FrameHost& h) { h.destroy(*first(h)); }},
        {"a component marked for destruction",
         [](FrameHost& h) { h.destroy(*h.findAny("Holder")->getComponent<Recorder>()); }},
        {"an empty object entering with its build",
         [](FrameHost& h) {
             // Creating and tagging the object may move the version by themselves, so the value is
             // taken again just before the build closes. That way the inner check tests endBuild
             // alone.
             h.beginBuild();
             h.createObject("Built").setTag("coin");
             const auto before = h.lookupVersion();
             h.endBuild();
             EXPECT_NE(h.lookupVersion(), before) << "entering the scene";
         }},
    };
    for (const auto& c : cases) {
        // A new host for each case keeps one change, such as a destroyed First, from affecting the
        // next.
        FrameHost h{1};
        h.createObject("First");
        h.createObject("Off").setActive(false);
        h.createObject("Holder").addComponent<Recorder>();
        const auto before = h.lookupVersion();
        c.change(h);
        EXPECT_NE(h.lookupVersion(), before) << c.what;
    }
    // A name or tag set to what it was changes nothing.
    FrameHost h{1};
    auto& o = h.createObject("Same");
    o.setTag("coin");
    const auto before = h.lookupVersion();
    o.setName("Same");
    o.setTag("coin");
    EXPECT_EQ(h.lookupVersion(), before);
    // Two hosts never give the same value, so an answer kept from one is never taken for the
    // other's.
    EXPECT_NE(FrameHost{1}.lookupVersion(), FrameHost{1}.lookupVersion());
}

TEST_F(Lifecycle, WorldTransformsFollowTheParent) {
    auto& p = host.createObject("P");
    auto& c = host.createObject("C", &p);
    // One unit along the parent's Z axis. Turning the parent 90 degrees about Y points that axis
    // along +X, so the child ends at 10 + 1 = 11 on X and 0 on Z.
    c.transform().setLocalPosition({0, 0, 1});
    p.transform().setPosition({10, 0, 0});
    p.transform().setEulerAngles({0, 90, 0});
    glm::vec3 pos = c.transform().position();
    EXPECT_NEAR(pos.x, 11, 1e-5);
    EXPECT_NEAR(pos.z, 0, 1e-5);
    // Passing true keeps the world placement when the parent is removed. The rotation has to
    // survive too, or the translation below would not move the child along X from 11 to 13.
    c.setParent(nullptr, true);
    EXPECT_NEAR(c.transform().position().x, 11, 1e-5);
    c.transform().translate({0, 0, 2});  // along its own forward, which is +X now
    EXPECT_NEAR(c.transform().position().x, 13, 1e-4);
}
