#include "PhysicsFixture.h"

using namespace eng;
using namespace eng::test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

// How the moving box travels towards the still one.
enum class Motion { KinematicTransform, KinematicSetPosition, BodilessTransform, DynamicVelocity };

struct ApproachCase {
    const char* name;
    Motion motion;
    bool moverIsTrigger;  // else the still box is the trigger
};

class TriggerApproach : public PhysicsTest, public ::testing::WithParamInterface<ApproachCase> {};

}  // namespace

// A unit box starts at x = -3.05 and moves 0.1 per step towards a unit box at the origin: it
// overlaps from step 21 (x = -0.95) to step 40 (x = 0.95) and is clear again at step 41.
TEST_P(TriggerApproach, EnterAndExitFallInTheStepsTheBoxesStartAndStopOverlapping) {
    const ApproachCase& tc = GetParam();
    auto& still = box("still", {0, 0, 0}, glm::vec3(1.0f), !tc.moverIsTrigger);
    still.addComponent<Probe>();
    auto& mover = box("mover", {-3.05f, 0, 0}, glm::vec3(1.0f), tc.moverIsTrigger);
    mover.addComponent<Probe>();
    switch (tc.motion) {
        case Motion::KinematicTransform:
            body(mover, true);
            mover.addComponent<Mover>().delta = {0.1f, 0, 0};
            break;
        case Motion::KinematicSetPosition: {
            body(mover, true);
            auto& m = mover.addComponent<Mover>();
            m.delta = {0.1f, 0, 0};
            m.throughBody = true;
            break;
        }
        case Motion::BodilessTransform:
            mover.addComponent<Mover>().delta = {0.1f, 0, 0};
            break;
        case Motion::DynamicVelocity:
            body(mover).setVelocity({5.0f, 0, 0});
            break;
    }

    steps(60);
    EXPECT_THAT(log("enter"), UnorderedElementsAre("21 still<-mover", "21 mover<-still"));
    EXPECT_THAT(log("exit"), UnorderedElementsAre("41 still<-mover", "41 mover<-still"));
    EXPECT_THAT(log("collide"), IsEmpty()) << "a trigger pushes nothing";
    EXPECT_NEAR(mover.transform().position().x, -3.05f + 0.1f * 60, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Motions, TriggerApproach,
    ::testing::Values(ApproachCase{"KinematicTransform", Motion::KinematicTransform, true},
                      ApproachCase{"KinematicIntoTrigger", Motion::KinematicTransform, false},
                      ApproachCase{"KinematicSetPosition", Motion::KinematicSetPosition, true},
                      ApproachCase{"BodilessTrigger", Motion::BodilessTransform, true},
                      ApproachCase{"BodilessIntoTrigger", Motion::BodilessTransform, false},
                      ApproachCase{"DynamicTrigger", Motion::DynamicVelocity, true},
                      ApproachCase{"DynamicIntoTrigger", Motion::DynamicVelocity, false}),
    [](const auto& info) { return std::string(info.param.name); });

using Triggers = PhysicsTest;

TEST_F(Triggers, HooksReachTheChildColliderObjectAndItsBodyObject) {
    // The bike: a body on the root, its box on a child, as templates build it.
    auto& bike = host.createObject("bike");
    bike.transform().setPosition({0, 0, -5});
    bike.addComponent<Probe>();
    body(bike).setVelocity({0, 0, 10});
    auto& shell = box("shell", {0, 0.75f, 0}, {1, 1.5f, 2}, false, &bike);
    shell.addComponent<Probe>();
    auto& coin = box("coin", {0, 0.75f, 0}, glm::vec3(0.5f), true);
    coin.addComponent<Probe>();

    steps(60);
    EXPECT_THAT(log("enter"), UnorderedElementsAre(::testing::EndsWith("shell<-coin"),
                                                   ::testing::EndsWith("bike<-coin"),
                                                   ::testing::EndsWith("coin<-shell")));
    EXPECT_THAT(log("exit"), UnorderedElementsAre(::testing::EndsWith("shell<-coin"),
                                                  ::testing::EndsWith("bike<-coin"),
                                                  ::testing::EndsWith("coin<-shell")));
    EXPECT_NEAR(bike.transform().position().z, -5 + 0.2f * 60, 1e-3f);
    EXPECT_NEAR(shell.transform().position().y, 0.75f, 1e-4f) << "the child rides along unchanged";
}

TEST_F(Triggers, TwoTriggersAndTwoBodilessBoxesReportOverlaps) {
    auto& a = box("a", {0, 0, 0}, glm::vec3(1.0f), true);
    a.addComponent<Probe>();
    auto& b = box("b", {0.5f, 0, 0}, glm::vec3(1.0f), true);
    b.addComponent<Probe>();
    auto& wall = box("wall", {0, 0, 0.5f});  // a solid, still and bodiless
    wall.addComponent<Probe>();
    steps(1);
    EXPECT_THAT(log("enter"), UnorderedElementsAre("1 a<-b", "1 b<-a", "1 a<-wall", "1 wall<-a",
                                                   "1 b<-wall", "1 wall<-b"));
    steps(5);
    EXPECT_EQ(log("enter").size(), 6u) << "enter is reported once per overlap";
    EXPECT_EQ(world.triggerPairCount(), 3u);
}

// A button hung in the world is found by rays but overlaps nothing, even when it is moved
// into a trigger, a solid and a body; switched back it meets them in the next step.
TEST_F(Triggers, ARayOnlyTriggerMeetsNothingButRaysFindIt) {
    auto& zone = box("zone", {0, 0, 10}, glm::vec3(4.0f), true);
    zone.addComponent<Probe>();
    auto& car = box("car", {0, 0, 10}, {2, 1.5f, 4});
    body(car, true);
    car.addComponent<Probe>();
    auto& button = box("button", {0, 0, 0}, {1, 1, 0.05f}, true);
    auto& collider = *button.getComponent<BoxCollider>();
    collider.setRayOnly(true);
    button.addComponent<Probe>();
    steps(1);
    button.transform().setPosition({0, 0, 10});
    steps(3);
    EXPECT_THAT(log("enter"), UnorderedElementsAre("1 zone<-car", "1 car<-zone"));
    world.syncTransforms();
    std::vector<std::string> hit;
    for (const auto& h : world.raycastAll({0, 0, 5}, {0, 0, 1}, 100, true))
        hit.push_back(h.gameObject->name());
    EXPECT_THAT(hit, Contains("button"));

    collider.setRayOnly(false);
    steps(1);
    EXPECT_THAT(log("enter"),
                UnorderedElementsAre("1 zone<-car", "1 car<-zone", "5 zone<-button",
                                     "5 button<-zone", "5 car<-button", "5 button<-car"));
}

// The step leaves a button be; a ray looking for triggers finds it where it is when the ray is
// cast, even when it moved since the last step and nobody synced.
TEST_F(Triggers, ARayFindsARayOnlyTriggerWhereItIsNow) {
    auto& button = box("button", {0, 0, 10}, {1, 1, 0.05f}, true);
    button.getComponent<BoxCollider>()->setRayOnly(true);
    steps(2);
    auto names = [&](glm::vec3 from, bool triggers) {
        std::vector<std::string> hit;
        for (const auto& h : world.raycastAll(from, {0, 0, 1}, 100, triggers))
            hit.push_back(h.gameObject->name());
        return hit;
    };
    EXPECT_THAT(names({0, 0, 5}, true), ElementsAre("button"));
    button.transform().setPosition({20, 0, 10});
    EXPECT_THAT(names({0, 0, 5}, true), IsEmpty()) << "no longer where it was";
    EXPECT_THAT(names({20, 0, 5}, true), ElementsAre("button"));
    steps(1);
    button.transform().setPosition({0, 0, 10});
    steps(1);
    EXPECT_THAT(names({0, 0, 5}, false), IsEmpty()) << "rays that skip triggers skip it";
    ASSERT_NE(world.raycast({0, 0, 5}, {0, 0, 1}, 100), std::nullopt);
    EXPECT_EQ(world.raycast({0, 0, 5}, {0, 0, 1}, 100)->gameObject, &button);
}

TEST_F(Triggers, CollidersOfOneBodyOrOneBodilessObjectNeverMeet) {
    auto& car = box("car", {0, 0, 0}, {2, 1.5f, 4});
    body(car, true);
    car.addComponent<Probe>();
    box("closeCall", {0, 0, 0}, {4, 1.5f, 6}, true, &car).addComponent<Probe>();
    auto& coin = box("coin", {10, 0, 0}, glm::vec3(1.0f));
    coin.addComponent<BoxCollider>().setTrigger(true);
    coin.addComponent<Probe>();
    steps(3);
    EXPECT_THAT(events(), IsEmpty());
}

// Boxes that stand still are asked about once: turning one in place (or sliding it square to
// the axes) must still be noticed in the step it happens.
TEST_F(Triggers, StillBoxesAreNoticedWhenOneTurnsOrSlidesInPlace) {
    auto& zone = box("zone", {0, 0, 0}, glm::vec3(1.0f), true);
    zone.addComponent<Probe>();
    auto& crate = box("crate", {1.2f, 0, 0});  // 0.2 clear of the zone
    crate.addComponent<Probe>();
    steps(3);
    EXPECT_THAT(events(), IsEmpty());
    crate.transform().setEulerAngles({0, 45, 0});  // its corner now reaches x = 0.49
    steps(3);
    EXPECT_THAT(log("enter"), UnorderedElementsAre("4 zone<-crate", "4 crate<-zone"));
    crate.transform().setEulerAngles({0, 90, 0});  // square again, 0.2 clear
    steps(3);
    EXPECT_THAT(log("exit"), UnorderedElementsAre("7 zone<-crate", "7 crate<-zone"));
    crate.transform().setPosition({0.9f, 0, 0});
    steps(1);
    crate.transform().setEulerAngles({0, 0, 0});  // the same box in the same place
    steps(2);
    crate.transform().setPosition({1.1f, 0.5f, 0});
    steps(1);
    EXPECT_THAT(log("enter"), UnorderedElementsAre("4 zone<-crate", "4 crate<-zone",
                                                   "10 zone<-crate", "10 crate<-zone"));
    EXPECT_THAT(log("exit"), UnorderedElementsAre("7 zone<-crate", "7 crate<-zone",
                                                  "13 zone<-crate", "13 crate<-zone"));
}

// A pair of still boxes is kept from step to step without a new look, until what it depends on
// changes while both stand still: one made ray-only and back, or both put under one body.
TEST_F(Triggers, AStillPairEndsAndStartsWithWhatItDependsOn) {
    auto& car = host.createObject("car");
    auto& zone = box("zone", {0, 0, 0}, glm::vec3(1.0f), true, &car);
    zone.addComponent<Probe>();
    box("crate", {0.5f, 0, 0}, glm::vec3(1.0f), false, &car).addComponent<Probe>();
    steps(4);
    auto& collider = *zone.getComponent<BoxCollider>();
    collider.setRayOnly(true);
    steps(2);
    collider.setRayOnly(false);
    steps(2);
    body(car, true);  // colliders of one body never meet
    steps(2);
    EXPECT_THAT(log("enter"), UnorderedElementsAre("1 zone<-crate", "1 crate<-zone",
                                                   "7 zone<-crate", "7 crate<-zone"));
    EXPECT_THAT(log("exit"), UnorderedElementsAre("5 zone<-crate", "5 crate<-zone", "9 zone<-crate",
                                                  "9 crate<-zone"));
    EXPECT_EQ(world.triggerPairCount(), 0u);
}

namespace {

// What changes a trigger's extent without moving its object.
enum class Reshape { Size, Center, ParentScale };

class TriggerReshape : public PhysicsTest, public ::testing::WithParamInterface<Reshape> {};

}  // namespace

TEST_P(TriggerReshape, GrowingEntersAndShrinkingExitsInTheNextStep) {
    auto& holder = host.createObject("holder");
    auto& zone = box("zone", {0, 0, 0}, glm::vec3(1.0f), true, &holder);
    zone.addComponent<Probe>();
    auto& bike = box("bike", {2.0f, 0, 0});
    body(bike);
    bike.addComponent<Probe>();
    auto* trigger = zone.getComponent<BoxCollider>();

    steps(3);
    ASSERT_THAT(events(), IsEmpty());
    auto reach = [&](bool far) {
        switch (GetParam()) {
            case Reshape::Size:
                trigger->setSize(glm::vec3(far ? 3.2f : 1.0f));
                break;
            case Reshape::Center:
                trigger->setCenter({far ? 1.2f : 0.0f, 0, 0});
                break;
            case Reshape::ParentScale:
                holder.transform().setLocalScale(glm::vec3(far ? 3.2f : 1.0f));
                break;
        }
    };
    reach(true);
    steps(1);
    EXPECT_THAT(log("enter"), UnorderedElementsAre("4 zone<-bike", "4 bike<-zone"));
    steps(2);
    reach(false);
    steps(1);
    EXPECT_THAT(log("exit"), UnorderedElementsAre("7 zone<-bike", "7 bike<-zone"));
    EXPECT_EQ(events().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerReshape,
                         ::testing::Values(Reshape::Size, Reshape::Center, Reshape::ParentScale),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Reshape::Size:
                                     return std::string("Size");
                                 case Reshape::Center:
                                     return std::string("Center");
                                 default:
                                     return std::string("ParentScale");
                             }
                         });

namespace {

// Ways a collider leaves the world while it overlaps.
enum class Removal {
    DisableCollider,
    DestroyCollider,
    DestroyObject,
    DeactivateObject,
    DeactivateBodyParent
};

class TriggerRemoval : public PhysicsTest, public ::testing::WithParamInterface<Removal> {};

}  // namespace

TEST_P(TriggerRemoval, ARemovedColliderRaisesNoExitAndNoMoreHooks) {
    auto& coin = box("coin", {0, 0, 0}, glm::vec3(1.0f), true);
    coin.addComponent<Probe>();
    auto& holder = host.createObject("holder");
    auto& bike = box("bike", {0.5f, 0, 0}, glm::vec3(1.0f), false, &holder);
    bike.addComponent<Probe>();
    body(bike);
    steps(1);
    ASSERT_EQ(events().size(), 2u);

    switch (GetParam()) {
        case Removal::DisableCollider:
            coin.getComponent<BoxCollider>()->setEnabled(false);
            break;
        case Removal::DestroyCollider:
            host.destroy(*coin.getComponent<BoxCollider>());
            break;
        case Removal::DestroyObject:
            host.destroy(coin);
            break;
        case Removal::DeactivateObject:
            coin.setActive(false);
            break;
        case Removal::DeactivateBodyParent:
            holder.setActive(false);
            break;
    }
    steps(3);
    // Moving apart would raise an exit, were the pair kept.
    bike.transform().setPosition({5, 0, 0});
    steps(3);
    EXPECT_EQ(events().size(), 2u) << "no exit, no re-enter";
    EXPECT_EQ(world.triggerPairCount(), 0u);
}

static std::string removalName(const ::testing::TestParamInfo<Removal>& info) {
    static const char* const kNames[] = {"DisableCollider", "DestroyCollider", "DestroyObject",
                                         "DeactivateObject", "DeactivateBodyParent"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerRemoval,
                         ::testing::Values(Removal::DisableCollider, Removal::DestroyCollider,
                                           Removal::DestroyObject, Removal::DeactivateObject,
                                           Removal::DeactivateBodyParent),
                         removalName);

TEST_F(Triggers, ColliderDisabledByTheFirstHookGetsNoneOfItsOwn) {
    // The bike is made first, so its side hears the enter first; its hook takes the coin away.
    auto& bike = box("bike", {0.5f, 0, 0});
    body(bike);
    auto& probe = bike.addComponent<Probe>();
    auto& coin = box("coin", {0, 0, 0}, glm::vec3(1.0f), true);
    coin.addComponent<Probe>();
    probe.onEnter = [&](Probe&, Collider& other) { other.setEnabled(false); };
    steps(3);
    EXPECT_THAT(log("enter"), ElementsAre("1 bike<-coin"));

    coin.getComponent<BoxCollider>()->setEnabled(true);
    probe.onEnter = nullptr;
    steps(1);
    EXPECT_THAT(log("enter"), ElementsAre("1 bike<-coin", "4 bike<-coin", "4 coin<-bike"))
        << "re-enabled, it is a fresh overlap";
}

TEST_F(Triggers, DestroyedObjectsLeaveNoDanglingPairs) {
    // Run under the sanitizer build: bodies, children and triggers go away mid-overlap.
    for (int i = 0; i < 5; ++i) {
        auto& car = box("car" + std::to_string(i), {0.3f * static_cast<float>(i), 0, 0});
        body(car, true);
        box("zone", {0, 0, 0}, glm::vec3(2.0f), true, &car).addComponent<Probe>();
    }
    auto& bike = box("bike", {0, 0, 0});
    body(bike);
    bike.addComponent<Probe>();
    steps(2);
    EXPECT_GT(world.triggerPairCount(), 0u);
    host.destroy(*host.find("car1"));
    host.destroy(*host.find("car3")->findChild("zone"));
    steps(2);
    host.unloadScene();
    EXPECT_EQ(world.colliderCount(), 0u);
    EXPECT_EQ(world.bodyCount(), 0u);
    EXPECT_EQ(world.triggerPairCount(), 0u);
    steps(2);
}

TEST_F(Triggers, EachBoxOfABodyOverlapsOnItsOwn) {
    // A truck of two boxes drives through a coin: cab and trailer each enter and leave it.
    auto& truck = host.createObject("truck");
    truck.transform().setPosition({0, 0, -4});
    truck.addComponent<Probe>();
    body(truck, true);
    truck.addComponent<Mover>().delta = {0, 0, 0.25f};
    box("cab", {0, 0, 1.5f}, glm::vec3(1.0f), false, &truck);
    box("trailer", {0, 0, -0.5f}, {1, 1, 2}, false, &truck);
    auto& coin = box("coin", {0, 0, 0}, glm::vec3(0.5f), true);
    coin.addComponent<Probe>();

    // Each box enters and leaves once; the body's object hears both.
    steps(40);
    EXPECT_THAT(log("enter"), UnorderedElementsAre(::testing::EndsWith("coin<-cab"),
                                                   ::testing::EndsWith("coin<-trailer"),
                                                   ::testing::EndsWith("truck<-coin"),
                                                   ::testing::EndsWith("truck<-coin")));
    EXPECT_EQ(log("exit").size(), 4u);
}

TEST_F(Triggers, DisablingTheBodyKeepsItsCollidersAndTheirOverlaps) {
    auto& bike = box("bike", {0, 0, 0});
    auto& rb = body(bike);
    bike.addComponent<Probe>();
    auto& coin = box("coin", {0.5f, 0, 0}, glm::vec3(1.0f), true);
    coin.addComponent<Probe>();
    steps(1);
    ASSERT_EQ(events().size(), 2u);
    rb.setEnabled(false);
    EXPECT_EQ(world.bodyCount(), 0u);
    EXPECT_EQ(world.colliderCount(), 2u);
    steps(2);
    EXPECT_EQ(events().size(), 2u) << "the box stays; the overlap neither ends nor restarts";
    bike.transform().setPosition({3, 0, 0});  // a bodiless box follows its transform
    steps(1);
    EXPECT_THAT(log("exit"), UnorderedElementsAre("4 bike<-coin", "4 coin<-bike"));
}

TEST_F(Triggers, TurningASolidIntoATriggerTakesEffectAtOnce) {
    auto& a = box("a", {0, 0, 0});
    a.addComponent<Probe>();
    auto& b = box("b", {0.5f, 0, 0});
    b.addComponent<Probe>();
    steps(2);
    EXPECT_THAT(events(), IsEmpty()) << "two still solids do not meet";
    b.getComponent<BoxCollider>()->setTrigger(true);
    steps(1);
    EXPECT_THAT(log("enter"), UnorderedElementsAre("3 a<-b", "3 b<-a"));
    b.getComponent<BoxCollider>()->setTrigger(false);
    steps(1);
    EXPECT_THAT(log("exit"), UnorderedElementsAre("4 a<-b", "4 b<-a"))
        << "two still solids no longer meet";
}

// Several pairs starting and ending in one step always come in one order: every exit of the
// step, then every enter, then every collision begin; pairs by the age of their colliders (the
// older first, then the other), each side's hooks on its own object and then its body's. The
// boxes are made out of their order along the road, so an order that followed where the boxes
// lie, or how the pairs were found, would show here. Replays depend on it.
TEST_F(Triggers, HooksOfOneStepComeInOneOrder) {
    for (const auto& [name, z] : {std::pair{"blockB", 20.0f}, {"blockC", 40.0f}, {"blockA", 0.0f}})
        box(name, {0, 0, z}, {8, 1, 20}, true).addComponent<Probe>();
    box("coin1", {-2, 0, 2}, glm::vec3(0.5f), true).addComponent<Probe>();
    box("coin2", {-2, 0, 12.1f}, glm::vec3(0.5f), true).addComponent<Probe>();
    box("barrier", {2, 0, 12.4f}, {2, 1, 1}).addComponent<Probe>();
    // A car moved by its transform on the left, a bike driven into the barrier on the right,
    // side by side: they leave the first block in one step, as the car takes a coin.
    auto& car = box("car", {-2, 0, -12}, {1.5f, 1, 2});
    body(car, true);
    car.addComponent<Probe>();
    car.addComponent<Mover>().delta = {0, 0, 0.5f};
    auto& bike = host.createObject("bike");
    bike.transform().setPosition({2, 0, -12});
    bike.addComponent<Probe>();
    body(bike).setVelocity({0, 0, 25});
    box("shell", {0, 0, 0}, {1, 1, 2}, false, &bike).addComponent<Probe>();

    steps(60);
    std::vector<std::string> seen;
    for (const auto& e : events())
        seen.push_back(std::to_string(e.step) + " " + e.what + " " + e.receiver + "<-" + e.other);
    EXPECT_THAT(
        seen,
        ElementsAre("1 enter blockB<-coin2", "1 enter coin2<-blockB", "1 enter blockB<-barrier",
                    "1 enter barrier<-blockB", "1 enter blockA<-coin1", "1 enter coin1<-blockA",
                    "3 enter blockA<-car", "3 enter car<-blockA", "3 enter blockA<-shell",
                    "3 enter shell<-blockA", "3 enter bike<-blockA", "26 enter coin1<-car",
                    "26 enter car<-coin1", "31 exit coin1<-car", "31 exit car<-coin1",
                    "43 enter blockB<-car", "43 enter car<-blockB", "43 enter blockB<-shell",
                    "43 enter shell<-blockB", "43 enter bike<-blockB", "46 exit blockA<-car",
                    "46 exit car<-blockA", "46 exit blockA<-shell", "46 exit shell<-blockA",
                    "46 exit bike<-blockA", "46 enter coin2<-car", "46 enter car<-coin2",
                    "47 enter blockA<-shell", "47 enter shell<-blockA", "47 enter bike<-blockA",
                    "47 collide barrier<-shell", "47 collide shell<-barrier",
                    "47 collide bike<-barrier", "51 exit coin2<-car", "51 exit car<-coin2"));
}

// Boxes passing one another along the road, and one box swapped for another between two steps
// (as many boxes as before, but not the same), are met exactly where they overlap.
TEST_F(Triggers, BoxesPassingOneAnotherOrSwappedMeetWhatTheyOverlap) {
    // Still boxes on a grid, movers sliding back through them: 0.9 wide, never just touching.
    std::vector<float> still;
    std::vector<GameObject*> stillBoxes;
    for (int j = 0; j < 6; ++j) {
        still.push_back(3.0f * static_cast<float>(j));
        stillBoxes.push_back(&box("still", {0, 0, still.back()}, glm::vec3(0.9f), true));
    }
    std::vector<float> movers;
    for (int i = 0; i < 6; ++i) {
        movers.push_back(0.25f + 3.0f * static_cast<float>(i) + 7.0f);
        box("mover", {0, 0, movers.back()}, glm::vec3(0.9f), true).addComponent<Mover>().delta = {
            0, 0, -0.5f};
    }
    auto expected = [&](int step) {
        std::size_t n = 0;
        for (float m : movers)
            for (float s : still)
                if (std::abs(m - 0.5f * static_cast<float>(step) - s) < 0.9f) ++n;
        return n;
    };
    for (int step = 1; step <= 50; ++step) {
        if (step == 20) {
            host.destroy(*stillBoxes[2]);
            host.runFrame(0);  // the destroyed box leaves at the end of a frame
            box("still", {0, 0, 7.5f}, glm::vec3(0.9f), true);
            still[2] = 7.5f;
            ASSERT_EQ(world.colliderCount(), 12u);
        }
        steps(1);
        ASSERT_EQ(world.triggerPairCount(), expected(step)) << "step " << step;
    }
}
